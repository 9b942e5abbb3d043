/*
 * Finds a tree node that matches a search text and builds the text of a node's details.
 * find_object flattens the tree in display order, then tests each item, starting just after the
 * previous hit and wrapping round once. matches tries the item's own text first, then the engine's
 * node record, which it looks up by the item's name without a trailing ".X". object_details_text
 * reads an INTEGER range and a SIZE bound from the node's syntax text and adds the node's further
 * text.
 */
#include "ui/object_search.h"

#include <QList>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "ui/engine_text.h"
#include "ui/texts.h"

namespace {
// A column's item stands for its object type.
QString node_name(const QTreeWidgetItem& item) {
    QString name = item.text(0);
    // Only a trailing ".X" is cut: "foo.X" gives "foo", while "foo.Y" stays as it is.
    if (name.endsWith(QLatin1String(".X"))) name.chop(2);
    return name;
}

bool matches(const QTreeWidgetItem& item, const QString& text, bool dotted) {
    if (item.text(0).contains(text, Qt::CaseInsensitive)) return true;
    // An item with no engine record can match only through its own text, tested above.
    const std::optional<quorvan::Node> node = quorvan::node_info(node_name(item).toLatin1().constData());
    if (!node) return false;
    if (dotted) {
        const QString oid = engine_text(node->oid);
        // A prefix match needs a dot boundary: text "1.3" matches OIDs "1.3" and "1.3.6" but not
        // "1.35".
        return oid == text || oid.startsWith(text + QLatin1Char('.'));
    }
    return engine_text(node->further).contains(text, Qt::CaseInsensitive);
}
}  // namespace

QTreeWidgetItem* find_object(QTreeWidget& tree, const QString& text, QTreeWidgetItem* after) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) return nullptr;
    static const QRegularExpression dotted_form(R"(^\.?\d+(\.\d+)*$)");
    // Both "1.3.6" and ".1.3.6" count as an OID. When the text is dotted, matches gets the form
    // without the leading dot, and the name test uses that form too.
    const bool dotted = dotted_form.match(wanted).hasMatch();
    const QString oid = wanted.startsWith(QLatin1Char('.')) ? wanted.mid(1) : wanted;
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) items << *it;
    // If `after` is not in the tree, indexOf gives -1, so the search starts at the top.
    const qsizetype start = after == nullptr ? 0 : items.indexOf(after) + 1;
    for (qsizetype k = 0; k < items.size(); ++k) {
        // The modulo wraps the scan: with 5 items and start 3, the order is 3, 4, 0, 1, 2. The
        // `after` item itself is tested last.
        QTreeWidgetItem* item = items[(start + k) % items.size()];
        if (matches(*item, dotted ? oid : wanted, dotted)) return item;
    }
    return nullptr;
}

QString object_details_text(const quorvan::Node& node) {
    QStringList parts;
    const QString syntax = engine_text(node.syntax);
    // The engine gives a range's negative ends apart from its others.
    if (syntax.startsWith(QLatin1String("INTEGER")) && syntax.contains(QLatin1Char('('))) {
        // For example, neg_lower -10 and lower 0 give a lowest value of -10. A zero neg field
        // falls back to the other field.
        const int32_t lowest = node.neg_lower != 0 ? node.neg_lower : node.lower;
        const int32_t highest = node.neg_upper != 0 ? node.neg_upper : node.upper;
        parts << QString(texts::kDetailsRange).arg(lowest).arg(highest);
    }
    // For "OCTET STRING (SIZE (0..255))", the first group captures "0..255".
    static const QRegularExpression size(R"(SIZE\s*\(([^)]*)\))");
    const QRegularExpressionMatch sized = size.match(syntax);
    if (sized.hasMatch()) parts << QString(texts::kDetailsSize).arg(sized.captured(1).trimmed());
    const QString description = engine_text(node.further).trimmed();
    // Each part goes on its own line. An empty description becomes a placeholder, so the text is
    // never empty.
    parts << (description.isEmpty() ? QString(texts::kDetailsNoDescription) : description);
    return parts.join(QLatin1Char('\n'));
}
