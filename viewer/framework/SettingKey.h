#pragma once

// One stored setting: its section, its name and the value it has until written.
// Every setting of the viewer is declared here and nowhere else.
class CSettingKey
{
public:
    const char* m_section;
    const char* m_name;
    int m_default;
};

namespace Settings {

// Where the settings live: ~/.config/Vantrel/tessarin.conf on Linux.
inline constexpr const char* kMaker = "Vantrel";
inline constexpr const char* kApplication = "tessarin";

// 1 = java.lang names in full.
inline constexpr CSettingKey kFullNames{"Settings", "FullNames", 1};
// 1 = the Details pane shows.
inline constexpr CSettingKey kDetails{"Settings", "Details", 0};
// 1 = members the compiler generated are left out of the list.
inline constexpr CSettingKey kHideGenerated{"Settings", "HideGenerated", 0};
// The form's zoom in percent, one of View > Zoom's steps (50 to 300).
inline constexpr CSettingKey kZoom{"Settings", "Zoom", 100};

// Where the panes are docked and how much room each has beside the form, as the
// window last closed (Qt's own layout record); which panes show is not taken from it.
inline constexpr const char* kPaneLayoutSection = "Settings";
inline constexpr const char* kPaneLayout = "Panes";

// The recent-file list: File1 (newest) to File4, paths as text.
inline constexpr const char* kRecentFileSection = "Recent File List";
inline constexpr const char* kRecentFileEntry = "File%1";
inline constexpr int kRecentFileCount = 4;

} // namespace Settings
