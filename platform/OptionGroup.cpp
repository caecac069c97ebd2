#include "platform/OptionGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>

void JoinOptions(std::initializer_list<QAbstractButton *> options)
{
    // The list must not be empty: the first option's parent becomes the group's owner.
    auto *group = new QButtonGroup((*options.begin())->parent());
    for (QAbstractButton *option : options)
        group->addButton(option);
}

void UncheckOption(QAbstractButton *option)
{
    QButtonGroup *group = option->group();
    const bool exclusive = group && group->exclusive();
    // An exclusive group does not let its checked button be unchecked, so exclusion is lifted for
    // the change.
    if (exclusive)
        group->setExclusive(false);
    option->setChecked(false);
    if (exclusive)
        group->setExclusive(true);
}
