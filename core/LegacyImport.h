#pragma once

class SettingsStore;

// Copies the settings of the two older applications into the store once, then
// marks the import done ("IMPORT" = true). The older stores are only read.
void importLegacySettings(SettingsStore &store);
