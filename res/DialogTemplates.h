// SPDX-License-Identifier: MIT
// The program's dialog templates, one accessor per template.
#pragma once

#include "res/DialogTemplate.h"

const DialogTemplate& editorDialogTemplate();
const DialogTemplate& aboutBoxTemplate();
