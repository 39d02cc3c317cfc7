// Where an enhanced DOM parameter is measured, by its placement code. For any other code: nowhere.
#pragma once

// Once for the whole transceiver.
bool isSlotSensor(unsigned int placement);

// On each lane.
bool isLaneSensor(unsigned int placement);
