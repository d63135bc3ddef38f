#pragma once

#include <array>

namespace cardrel {

// One boolean setting: where it is kept and what it reads as while it is missing. The one table of
// the program's boolean settings, so that no reader passes a default of its own.
struct BoolSetting {
    const char *name;
    const char *keyPath;
    bool defaultValue;
};

namespace Settings {

inline constexpr const char *OptionsKeyPath = "Software\\Orvantic\\Cardrel";
inline constexpr const char *ReminderKeyPath = "Orvantic\\Cardrel";

inline constexpr BoolSetting UseFade { "UseFade", OptionsKeyPath, true };
inline constexpr BoolSetting CopyPassword { "CopyPassword", OptionsKeyPath, false };
inline constexpr BoolSetting UseAutoSave { "UseAutoSave", OptionsKeyPath, true };
inline constexpr BoolSetting UseSounds { "UseSounds", OptionsKeyPath, true };
inline constexpr BoolSetting UseLockout { "UseLockout", OptionsKeyPath, true };
inline constexpr BoolSetting NoReminder { "NoReminder", ReminderKeyPath, false };

inline constexpr std::array All { UseFade, CopyPassword, UseAutoSave, UseSounds, UseLockout, NoReminder };

} // namespace Settings

} // namespace cardrel
