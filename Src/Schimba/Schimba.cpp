// velto-schimba A B: the tool the update runs with the administrator's rights, shipped in the
// bundle beside the add-on. It swaps the two paths in one step (both must exist), so that the new
// bundle takes the add-on's place and the add-on goes where the new one was with no moment in
// which the Add-Ons folder holds no add-on. Exit status 0 when swapped, 1 when not, 2 on a wrong call.
#include <fcntl.h>
#include <stdio.h>

namespace schimba {

int Schimba(const char* a, const char* b) { return renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE) == 0 ? 0 : 1; }

}  // namespace schimba

int main(int argc, char** argv) { return argc == 3 ? schimba::Schimba(argv[1], argv[2]) : 2; }
