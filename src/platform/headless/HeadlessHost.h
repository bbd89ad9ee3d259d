#pragma once
// Everything a test needs to run the program without a display.

#include "platform/headless/HeadlessCommonDialogs.h"
#include "platform/headless/HeadlessDialog.h"
#include "platform/headless/HeadlessMenu.h"
#include "platform/headless/HeadlessMessageBoxes.h"
#include "platform/headless/HeadlessPrintJob.h"
#include "platform/headless/HeadlessTextRenderer.h"
#include "platform/headless/HeadlessWindowHost.h"
