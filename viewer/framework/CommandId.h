#pragma once

// The command ids of the menus, accelerators and toolbar, by the numbers they
// have always had; CCommandTable gives each its texts and keys.
enum CommandId : int {
    ID_VIEW_FULLNAMES = 32771,
    ID_FILE_RELOAD = 32772,
    ID_VIEW_ZOOM_IN = 32773,
    ID_VIEW_ZOOM_OUT = 32774,
    ID_VIEW_ZOOM_RESET = 32775,
    ID_VIEW_CODE = 32776,
    ID_VIEW_CONSTANT_POOL = 32777,
    ID_VIEW_DETAILS = 32778,
    ID_VIEW_HIDE_GENERATED = 32779,
    ID_EDIT_COPY_DECLARATION = 32780,
    ID_GO_BACK = 32790,
    ID_GO_FORWARD = 32791,
    ID_EDIT_FIND_ARCHIVE = 32792,
    ID_FILE_COMPARE = 32793,
    ID_FILE_END_COMPARISON = 32794,
    ID_VIEW_DIFFERENCES_ONLY = 32795,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_FILE2 = 57617,
    ID_FILE_MRU_FILE3 = 57618,
    ID_FILE_MRU_FILE4 = 57619,
    ID_EDIT_COPY = 57634,
    ID_EDIT_FIND = 57636,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

// The recent-file commands, first (newest) to last.
inline constexpr int kRecentFileIds[] = {ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE2, ID_FILE_MRU_FILE3, ID_FILE_MRU_FILE4};
