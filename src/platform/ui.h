#pragma once
// Interface controls: canvases and rectangles, images, text labels, buttons and
// sliders, and their events. See each header for the rules it keeps:
//   ui_layout.h    Canvas (screen scaling), RectTransform (anchors, pivot, size)
//   ui_graphics.h  Image (sprite, override, tint, fill, preserve aspect, native size), Text
//   ui_controls.h  Button (click, usable state, tints), Slider (range, whole numbers)
//   ui_events.h    click and value events, persistent calls to named operations
//   ui_grid.h      GridLayoutGroup (children laid out in equal cells, rows from the top)
//   ui_scroll.h    ScrollRect (content scrolled vertically by drags and the wheel);
//                  RectMask2D (ui_layout.h) clips what lies below it
//   ui_service.h   the service that hit-tests and draws the canvases
//   object_toggle.h ObjectToggle (shows and hides a panel from a button)
#include "platform/ui/object_toggle.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_grid.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_scroll.h"
#include "platform/ui/ui_service.h"
