// Whether a folder can take the files the program writes into it: the destination of the
// converted videos and the folder of the temporary downloads.
#pragma once

enum class FolderProblem {
    None,
    Missing,     // the path is empty or names nothing
    NotAFolder,  // a file (or another non-folder) is where the folder should be
    NotWritable, // a folder, but no file can be created in it
};

// Looks at path and, for a folder, creates and removes an unnamed file in it: permissions,
// read-only mounts and special file systems all answer the same way, also for root. A passing
// condition (a full disk, no descriptor left) does not make the folder NotWritable.
FolderProblem CheckWritableFolder(const char* path);

// The reason as a message says it: "it is not a folder", ... Empty for FolderProblem::None.
const char* FolderProblemText(FolderProblem problem);
