// The sound board: on the desktop, or headless through the driver with --script FILE.
#include "SoundBoard.h"

#include "app/RunProgram.h"

QX_PROGRAM_MAIN(qx::SoundBoardMain)
