// The object browser's search and details: find a node of the tree by its
// name, its OID or words of its DESCRIPTION; describe an object's syntax
// (range, size) and DESCRIPTION in words.
#pragma once

#include <QString>

#include "quorvan.hpp"

class QTreeWidget;
class QTreeWidgetItem;

// The first node after `after` (from the top when null), going round once,
// whose name holds the text, whose OID is it or starts with it, or whose
// DESCRIPTION holds it; null when none does.
QTreeWidgetItem* find_object(QTreeWidget& tree, const QString& text, QTreeWidgetItem* after);

// The details pane's text for a node: its DESCRIPTION, range and size.
QString object_details_text(const quorvan::Node& node);
