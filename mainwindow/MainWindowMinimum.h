#pragma once

// The main window's smallest outer size (frame included), in twips: the layout keeps the window
// at least this large, and the start sizes it at least this large before it centres it.
namespace MainWindowMinimum {
constexpr double Width = 11640;
constexpr double Height = 9840;
}  // namespace MainWindowMinimum
