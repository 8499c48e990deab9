#pragma once

// The application's name as the department knows it; shown in captions and the about box.
inline constexpr const char *kApplicationName = "ZOROVERE 1";
