#pragma once

#include "tasks/data/task_label.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The six preset letter labels. A label travels and is stored as its name (the Persian title);
// the id is the preset's key and the colour the name of a theme colour role.
const QList<TaskLabel> &mailLabels();

// The label a letter's label text stands for: the preset of that name, or a label whose key
// and name are the text with the info colour role; none for the empty text.
std::optional<TaskLabel> mailLabelFor(const QString &name);

} // namespace vesk
