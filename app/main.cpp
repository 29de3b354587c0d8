// SPDX-License-Identifier: MIT
// The program: its one application object, its command line and the framework's entry.
#include <iostream>

#include "win/AppEntry.h"
#include "app/CConfigEditorApp.h"
#include "app/StartArguments.h"
#include "core/TemporaryFile.h"

CConfigEditorApp theApp;

int main(int argc, char* argv[]) {
    removeTemporaryFilesOnInterrupt();  // a save that a signal ends leaves no temporary file
    // Answered before Qt starts, so --help and --version need no display.
    const StartRequest request = parseStartArguments(argc, argv);
    if (request.action != StartRequest::Action::Run) return answerStartRequest(request, std::cout, std::cerr);
    theApp.SetStartFile(request.file);
    // Qt sees the program's name only: no argument of the user's is taken for one of Qt's options.
    return AfxWinMain(1, argv);
}
