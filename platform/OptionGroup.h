#pragma once
#include <initializer_list>

class QAbstractButton;

// Makes the option buttons exclude one another and nothing else. Qt's own exclusion of option
// buttons spans every option inside their container, frames within it too, so a selected option
// of an inner frame would let a click undo the selected option of the outer set.
void JoinOptions(std::initializer_list<QAbstractButton *> options);

// Unselects an option of a joined set, which may leave none of the set selected.
void UncheckOption(QAbstractButton *option);
