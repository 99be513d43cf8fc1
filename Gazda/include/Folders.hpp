// The folders the system knows: the user's home and standard folders, the user's temporary folder,
// the folder of the running application and the folders Graphisoft's applications are installed
// under. Paths are UTF-8 bytes as the system gives them, without a trailing '/' unless the system's
// own value has one; empty when there is none. Safe from any thread.
#pragma once

#include <string>
#include <vector>

// The user domain's folders of NSSearchPathForDirectoriesInDomains that the add-on asks for.
enum NSSearchPathDirectory {
    NSDesktopDirectory,
    NSDocumentDirectory,
    NSDownloadsDirectory,
    NSApplicationSupportDirectory,
};

// The user's home folder: $HOME, else the home of the user's entry in the password database.
std::string NSHomeDirectory();
// The first folder of that kind in the user domain, "~" expanded: Desktop, Documents and Downloads
// under the home folder; Application Support is $XDG_DATA_HOME when that is an absolute path, else
// ~/.local/share. Empty without a home folder.
std::string NSSearchPathForDirectory(NSSearchPathDirectory directory);
// The user's own temporary folder, velto-<uid> under $TMPDIR (/tmp when unset): created with mode
// 0700 when missing, closed to others again when it is open, and given only when it is a real folder
// (not a link) that belongs to the user.
std::string NSTemporaryDirectory();
// The folder that holds the running application: $VELTO_DOSAR_ARCHICAD when set, else the folder of
// the running program.
std::string MainBundleFolder();
// The folders Graphisoft's applications are installed under, whether or not they exist:
// $VELTO_RADACINI_INSTALARI (':'-separated, empty items left out) when set, else
// /Applications/GRAPHISOFT and /Applications/Graphisoft.
std::vector<std::string> InstallationRoots();
