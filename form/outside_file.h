#pragma once
// Files that come from outside the program (hand-ins picked, dropped or named on a command line):
// why one could not be read. Readers open only regular files and read at most a limit plus one
// byte, so that a folder, a pipe or a film picked by mistake is named, never waited for or loaded.

namespace rvfit {

enum class TFileProblem {
    None,         // read: its bytes follow
    NotFound,     // no such file (or a link that leads nowhere)
    Folder,       // a folder without hand-ins in it
    NoPermission, // not ours to read
    TooLarge,     // more than a hand-in may hold
    NotRegular,   // a pipe, a device or a socket
    Unreadable,   // the system refused it for another reason
};

} // namespace rvfit
