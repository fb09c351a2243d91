// Ids of the module's main dialog, the input dialog the host embeds.
#pragma once

#define IDD_QUVO_MAIN 26000  // a frame without controls; the editor fills its client area
