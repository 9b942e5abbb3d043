// What a Set will carry for one object: the value type the engine reads the
// text with, chosen from the object's syntax (GetNodeInfo), the value as it
// will be sent, or why the text is no value of that syntax.
#pragma once

#include <QString>
#include <cstdint>

#include "quorvan.hpp"

struct Set_Value {
    uint8_t type = 0;  // the syntax code the engine reads the text by
    QString text;      // the value text for the request
    QString shown;     // the value as it will go, for the send window
    QString refusal;   // empty when the text is a value of the syntax

    bool accepted() const { return refusal.isEmpty(); }
};

// The typed text for an object of the node's syntax.
Set_Value set_value_for(const quorvan::Node& node, const QString& typed);
// The same, the node looked up by its instance name.
Set_Value set_value_for(const QString& object, const QString& typed);
