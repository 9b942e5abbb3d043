// Every text the MIB compiler writes to its error file, once.
#pragma once

namespace mibc::msg {

// The compile entry.
inline constexpr const char* kUnsuccessful = "Unsuccessful parsing\n";
// Printf-style: %s takes the name that was parsed, the first %u the error count and the next %s
// its plural ending, then the same pair for warnings; e.g. 2, "s", 1, "" reads "2 errors and 1
// warning".
inline constexpr const char* kParsedWithErrors = "\n*** %s parsed with %u error%s and %u warning%s\n";
// Takes only the name; it ends in a newline and starts with none, unlike the summary with errors
// above it.
inline constexpr const char* kParsedSuccessfully = "%s parsed successfully\n";

// Scanner.
inline constexpr const char* kNumberTooBig = "number too big, using value of one instead";
// The scanner texts with no % sign take no arguments and can be passed as they stand.
inline constexpr const char* kEofInComment = "EOF inside a comment";
inline constexpr const char* kEofInString = "EOF inside a string";
// %s takes a word for what was being read when the input ran out.
inline constexpr const char* kUnexpectedEnd = "unexpected end of file in %s";
inline constexpr const char* kBadBinary = "bad binary string";
inline constexpr const char* kBadHex = "bad hex string";
inline constexpr const char* kNeedsBOrH = "string needs to be followed by 'B' or 'H'";
inline constexpr const char* kEolInString = "End of line inside string";
// %s takes the directive word as read; the text supplies the quotes around it.
inline constexpr const char* kUnknownDirective = "unknown directive \"%s\"";
inline constexpr const char* kTokenTooBig = "Token too big";
// Ends with a newline, as the compile entry texts do, while the other scanner texts end without
// one.
inline constexpr const char* kUnrecoverable = "Unrecoveralble error - program terminating\n";
inline constexpr const char* kIncludeTooDeep = "Include file nested too deeply";
// %s takes the file name given to #include; the text adds the quotes around it.
inline constexpr const char* kIncludeOpen = "Error opening Include file \"%s\"";

// Directives.
inline constexpr const char* kOptionStackFull = "Option stack already at max depth";
// Pairs with the full-stack text above, one for pushing at the depth bound and one for popping
// with nothing pushed.
inline constexpr const char* kOptionStackEmpty = "Option stack empty";
// %c takes the one unknown letter, passed as an int holding the character, and %s the whole option
// string it was found in.
inline constexpr const char* kUnknownOption = "unknown option '%c' in \"%s\"";
// Ten entries, a heading and nine indented directive lines, each already ending in a newline, so
// they can be written one after another without adding breaks.
inline constexpr const char* kHelpText[] = {
    "Directives\n",
    "  #help -- print this list\n",
    "  #include \"<fileName>\" -- process include file\n",
    "  #aliasModule <module> <alias> -- alias a module\n",
    "  #aliasSymbol <module> <object> <alias> -- alias an object\n",
    "  #pushOpt -- push options\n",
    "  #popOpt -- pop options\n",
    "  #addOpt \"<options>\" -- add one or more options\n",
    "  #removeOpt \"<options>\" -- remove one or more options\n",
    "  #printOpt -- print options\n",
};
// %s takes the module name the alias was meant to stand for.
inline constexpr const char* kAliasNoModule = "module \"%s\" not defined - ignoring module alias";
// The first %s is the alias and the second the module, the reverse of the #aliasModule <module>
// <alias> argument order.
inline constexpr const char* kAliasModuleUsed = "alias \"%s\" for module \"%s\" is already used - ignoring module alias";
// %s takes the module named first in #aliasSymbol.
inline constexpr const char* kSymAliasNoModule = "module \"%s\" not defined - ignoring symbol alias";
// Both %s take the item, then the module, the reverse of the directive's <module> <object> order;
// the three texts after it take the same pair.
inline constexpr const char* kSymAliasNoItem = "Item \"%s\" not defined in module \"%s\" - ignoring symbol alias";
inline constexpr const char* kSymAliasImported = "Item \"%s\" from module \"%s\" is imported - ignoring symbol alias";
inline constexpr const char* kSymAliasSequence = "Item \"%s\" from module \"%s\" is a sequence - ignoring symbol alias";
inline constexpr const char* kSymAliasSmi = "Item \"%s\" from module \"%s\" is an SMI item - ignoring symbol alias";

// Grammar.
inline constexpr const char* kNoModule = "One or more MIB modules must be defined";
inline constexpr const char* kItemSkipped = "Start of MIB module or Compiler directives expected - item skipped";
inline constexpr const char* kIncludeName = "quoted file name expected for \"#include\" directive";
// The directive texts below list each directive's required arguments in the order the help entries
// give them.
inline constexpr const char* kAliasModuleArgs = "Module name and alias name expected for \"#aliasModule\" directive";
inline constexpr const char* kAliasSymbolArgs =
    "Module name, object name, and its alias name expected for \"#aliasSymbol\" directive";
inline constexpr const char* kAddOptArgs = "Quoted option string expected for \"#addOpt\" directive";
inline constexpr const char* kRemoveOptArgs = "Quoted option string expected for \"#removeOpt\" directive";
// Ends in "- terminating", the wording the context's terminated flag is described by, as do the
// texts for a missing IMPORTS semicolon, IMPORTS not first and directives inside a module.
inline constexpr const char* kNoDefinitions = "Module must contain definitions - terminating";
inline constexpr const char* kUnrecognizableItem = "Unrecognizable item in module - skipping to end";
// Two lines: the message, then an indented pattern in which quoted words are literal tokens, angle
// brackets name parts and square brackets mark what may be left out.
inline constexpr const char* kHeaderSyntax =
    "Syntax for module header is\n  <moduleName> [<oidValue>] \"DEFINITIONS\" \"::=\" \"BEGIN\"";
inline constexpr const char* kMustUseIs = "Must use \"::=\"";
// In this pattern a brace group followed by ... repeats, and | separates the choices inside it.
inline constexpr const char* kHeaderOidSyntax =
    "Syntax for <oidValue> is\n  \"{\" { {<name>[\"(\"<number>\")\"]} | <number> }...\"}\"";
// The brace group here repeats once per item list with its FROM clause, and the whole list ends
// with a semicolon.
inline constexpr const char* kImportsSyntax =
    "Syntax for IMPORTS is\n  \"IMPORTS\" {<itemList> \"FROM\" <moduleName>}... \";\"";
inline constexpr const char* kImportsSemicolon = "Missing semicolon at end of IMPORTs - terminating";
// The bracketed part repeats, so a list is one item or several separated by commas.
inline constexpr const char* kImportListSyntax =
    "Problem with IMPORT item list, syntax is\n  <item>[\",\" <item>]... \"FROM\" <moduleName>";
inline constexpr const char* kExtraCommaAfterModule = "Extra comma after module name";
inline constexpr const char* kMissingImportComma = "Missing comma between imported items";
inline constexpr const char* kImportsNotFirst = "IMPORTS must be at the very start of a module - terminating";
inline constexpr const char* kDirectiveInModule = "Compiler directives not allowed in module definition - terminating";
inline constexpr const char* kUnrecognizedDefinition = "Unrecognized definition type - item skipped";
inline constexpr const char* kSmiName = "Name of SMI item expected";
inline constexpr const char* kOidSyntax = "Syntax for OID is\n  <oidName> \"OBJECT\" \"IDENTIFIER\" \"::=\" <oidValid>";
// Two choices split by |: a name followed by a number, or a number alone.
inline constexpr const char* kOidValueSyntax = "Syntax for <oidValue> is\n  { <OIDname> <number> } | <number>";
inline constexpr const char* kOidValueShort = "Syntax for <oidValue> is  <oidName> <number>";
// Two adjacent literals that the compiler joins into one string; the <opt...> parts name clauses
// that may be absent.
inline constexpr const char* kObjectTypeSyntax =
    "Syntax is\n  <objName> \"OBJECT-TYPE\" <syntax> <access> <status> <optDesc> <optRefer> <optIndex> "
    "<optDefval> \"::=\" <oidVal>";
inline constexpr const char* kMissingSyntax = "Missing SYNTAX clause";
inline constexpr const char* kSyntaxClause = "Problem with SYNTAX clause";
inline constexpr const char* kAccessClause = "Problem with ACCESS";
inline constexpr const char* kStatusClause = "Problem with STATUS";
// %s takes the word given for ACCESS, quoted by the text; the STATUS text below does the same for
// STATUS.
inline constexpr const char* kUnknownAccess = "Unknown ACCESS type \"%s\"";
inline constexpr const char* kUnknownStatus = "Unknown STATUS type \"%s\"";
inline constexpr const char* kSeqTrailingComma = "Extra comma at end of sequence item list";
// Shows a whole sequence definition, where the next text abbreviates the items as <seqItems>.
inline constexpr const char* kSeqListSyntax =
    "Problem with sequence item list, syntax is\n  <seqName> \"::=\" \"SEQUENCE\" \"{\" <seqItem> [\",\"<seqItem>]... \"}\"";
inline constexpr const char* kSeqSyntax = "Syntax is\n  <seqName> \"::=\" \"SEQUENCE\" \"{\" <seqItems> \"}\"";
inline constexpr const char* kSeqMissingComma = "Missing comma between sequence items";
inline constexpr const char* kExtraComma = "Extra comma";
inline constexpr const char* kSeqItemSyntax = "Problem with sequence item syntax";
// <simpleSyntax> marks that a plain syntax follows the ::= of a textual convention.
inline constexpr const char* kTcSyntax = "Problem with textual convention, syntax is\n  <tcName> \"::=\" <simpleSyntax>";
// Shows the trap clauses in order; the <opt...> parts may be absent.
inline constexpr const char* kTrapSyntax =
    "Syntax is\n  <trapName> \"TRAP-TYPE\" <enterprise> <optVars> <optDesc> <optRefer> \"::=\" <value>";
inline constexpr const char* kMissingEnterprise = "Missing ENTERPRISE clause";
inline constexpr const char* kEnterpriseSyntax = "Syntax is \"ENTERPRISE\" <oidName>";
// At least one variable is needed; further ones each follow a comma.
inline constexpr const char* kVariablesSyntax = "Syntax is\n  \"VARIABLES\" \"{\" <variable> [\",\"<variable>]... \"}\"";
inline constexpr const char* kVarsTrailingComma = "Extra comma at end of trap variable list";
inline constexpr const char* kVarsMissingComma = "Missing comma between trap variables";
inline constexpr const char* kDescriptionSyntax = "Syntax is  \"DESCRIPTION\" <quotedString>";
inline constexpr const char* kReferenceSyntax = "Syntax is  \"REFERENCE\" <quotedString>";
// Applies to SEQUENCE OF <sequenceName>, which takes no SIZE or range; the next text gives that
// form's pattern.
inline constexpr const char* kSeqOfQualified = "A sequence name can not be qualified with a size or range";
inline constexpr const char* kSeqOfSyntax = "Syntax is \"SEQUENCE\" \"OF\" <sequenceName>";
inline constexpr const char* kEnumTrailingComma = "Extra comma at end of enumerated value list";
// Each enumerated item is a name with its number in parentheses, items separated by commas.
inline constexpr const char* kEnumListSyntax =
    "Problem with enumerated list, syntax is\n  <enumName>\"(\"<number>\")\" [\",\" <enumName>\"(\"<number>\")\"]...";
inline constexpr const char* kEnumMissingComma = "Missing comma between enumerated items";
// Negative values and values that are not numbers each have a text of their own.
inline constexpr const char* kEnumNegative = "Negative numbers are not valid enumerated values";
inline constexpr const char* kEnumNotNumber = "Enumerated value must be a number";
inline constexpr const char* kEnumValueSyntax = "Problem with enumerated value, syntax is\n  <enumName>\"(\"<number>\")\"";
// %s takes the enumerated item's name; the value zero draws this text.
inline constexpr const char* kEnumZero = "Value for enumerated item \"%s\" should not be zero";
inline constexpr const char* kIndexTrailingComma = "Extra comma at end of index item list";
inline constexpr const char* kIndexListSyntax =
    "Problem with index item list, syntax is\n  \"INDEX\" \"{\" <indexItem> [\",\"<indexItem>]... \"}\"";
inline constexpr const char* kIndexMissingComma = "Missing comma between index items";
// Per the text, NOLENGTH goes only with a varying-length OCTET STRING; the index texts below also
// name it with OBJECT IDENTIFIER.
inline constexpr const char* kNolengthOnly = "\"NOLENGTH\" qualifier is only valid with varying length OCTET STRINGs";
inline constexpr const char* kMissingDotDot = "Missing \"..\"";
inline constexpr const char* kMustUseDotDot = "Must use \"..\"";
inline constexpr const char* kDefvalValue = "Problem with value for DEFVAL clause";
inline constexpr const char* kDefvalSyntax = "Problem with DEFVAL clause, syntax is\n  \"DEFVAL\" \"{\" <value> \"}\"";
// The SIZE pattern nests parentheses, one pair around the constraint and one around SIZE's bounds,
// and the large bound may be left out.
inline constexpr const char* kSizeSyntax =
    "Problem with size clause, syntax is\n  <syntaxType> \"(\" \"SIZE\" \"(\" <small> [\"..\" <large>] \")\" \")\"";
// Unlike the SIZE pattern, a range has both bounds and no optional part.
inline constexpr const char* kRangeSyntax = "Problem with range clause, syntax is\n  <syntaxType> \"(\" <low> \"..\" <high> \")\"";
inline constexpr const char* kOctetString = "Syntax name is \"OCTET\" \"STRING\"";
inline constexpr const char* kObjectIdentifier = "Syntax name is \"OBJECT\" \"IDENTIFER\"";
inline constexpr const char* kSyntaxError = "syntax error";
// The text for the parser's stack outgrowing its bound, the case the context's stack_overflow flag
// records.
inline constexpr const char* kStackOverflow = "yacc stack overflow";
inline constexpr const char* kOutOfMemory = "out of memory";

// Parser trace (option X).
inline constexpr const char* kTraceState = "State %d, token ";
// %d takes the parser state; the text ends in a space so the token can follow on the same line.
inline constexpr const char* kTraceReceived = "Received token ";
// Two %d, the popped state then the uncovered one; it ends with a newline because nothing is
// appended.
inline constexpr const char* kTracePops = "Error recovery pops state %d, uncovers state %d\n";
// Like the state text, it ends in a space so the discarded token follows on the same line.
inline constexpr const char* kTraceDiscards = "Error recovery discards ";
// %d takes the rule number and %s the rule's text, which the pattern quotes; ends with a newline.
inline constexpr const char* kTraceReduce = "Reduce by (%d) \"%s\"\n";

// Memory.
inline constexpr const char* kOutOfStringSpace = "allocStrSp: Out of string space";

// Modules and imports.
inline constexpr const char* kDuplicateModule = "duplicate definition of module \"%s\"";
// %s takes the module name; the texts here ask for uppercase first letters on modules, sequences
// and textual conventions, lowercase on OID objects, traps and enumerated names.
inline constexpr const char* kModuleUppercase = "Name of Module \"%s\" must start with uppercase letter";
inline constexpr const char* kModuleOid = "Extraneous OID definition for module ignored";
inline constexpr const char* kModuleNotDefined = "module \"%s\" not defined";
// Starts with two spaces so it reads as an indented line under another finding; the first %s is
// the module and the second a listing of the places searched.
inline constexpr const char* kModuleNotFound = "  no file of module \"%s\" in %s";
inline constexpr const char* kImportSelf = "module \"%s\" can not be IMPORTed in itself";
// The %s pair is the item, then the module, the order the import texts here keep.
inline constexpr const char* kImportNotInModule = "Item \"%s\" not defined in module \"%s\"";
// Item, then its module, for a name also brought in from another module.
inline constexpr const char* kSameAsImported =
    "Item \"%s\" from module \"%s\" has the same name as object IMPORTed from another module";
inline constexpr const char* kImportOfImport = "Item \"%s\" from module \"%s\" is imported";
inline constexpr const char* kImportOfSequence = "Item \"%s\" from module \"%s\" is a sequence";
// %s takes the imported name; the defined-but-not-used text is its counterpart for names the
// module defines.
inline constexpr const char* kImportedNotUsed = "\"%s\" imported but not used";
inline constexpr const char* kDuplicateImport = "duplicate name \"%s\" in IMPORTS";
inline constexpr const char* kNotSmiItem = "Item \"%s\" is not defined in SMI";
// %s takes the SMI item's name, given a second time.
inline constexpr const char* kSmiAlreadyDefined = "Item \"%s\" is already defined";
// %s takes the name; this and the next text tell which macro already defines it.
inline constexpr const char* kInObjectType = "\"%s\" is defined in OBJECT-TYPE macro";
inline constexpr const char* kInTrapType = "\"%s\" is defined in TRAP-TYPE macro";
// %s takes the name met a second time in the module being parsed.
inline constexpr const char* kAlreadyInModule = "\"%s\" already defined in current module";
inline constexpr const char* kDefinedNotUsed = "\"%s\" defined but not used";

// OID registration.
inline constexpr const char* kDefinesItself = "OID \"%s\" can not be used to define itself\n";
// %s takes the component name; the text below limits the same finding to the current module.
inline constexpr const char* kComponentUndefined = "component \"%s\" is not defined";
inline constexpr const char* kComponentUndefinedHere = "component \"%s\" is not defined in the current module";
// The first %s is the parent and the second the child.
inline constexpr const char* kParentNotOid = "parent \"%s\" of \"%s\" must be OID object";
// Three %s: the item, the parent it already has, then the parent now given.
inline constexpr const char* kOtherParent = "\"%s\" already defined with parent \"%s\" and not \"%s\"";
// Four %s: the item, its existing parent, that parent's module, then the parent now given.
inline constexpr const char* kOtherParentModule = "\"%s\" already defined with parent \"%s\" from module \"%s\" and not \"%s\"";
// %s takes the component, then the two %lu the number it already has and the new one; each must be
// passed as unsigned long, even where numbers are held as uint32_t.
inline constexpr const char* kComponentRenumbered = "component \"%s\" already assigned value %lu, and can not be changed to %lu";
inline constexpr const char* kCircular = "\"%s\" is circular defined";
// Both names share one OID; the form below adds the other item's module as a third %s.
inline constexpr const char* kSameRegistration = "\"%s\" and \"%s\" have same registration value";
inline constexpr const char* kSameRegistrationFrom = "\"%s\" and \"%s\" from \"%s\" have same registration value";
// %s takes the item, then the module of the sibling with the same name.
inline constexpr const char* kSiblingSameName = "Item \"%s\" has sibling in OID tree from module \"%s\" with the same name";
inline constexpr const char* kReferencedUndefined = "\"%s\" referenced but not defined";
inline constexpr const char* kOidLowercase = "Name of OID object \"%s\" must start with lowercase letter";
// %s takes the OID object's name.
inline constexpr const char* kOidUnderOid = "Object identifier \"%s\" should be registered under an object identifier";

// Tables.
inline constexpr const char* kTableUnderOid = "Table \"%s\" should be registered under an object identifier";
// Each table text takes the table's name as its only %s.
inline constexpr const char* kTableName = "Name of table \"%s\" should end with Table";
inline constexpr const char* kTableNoRow = "Table \"%s\" does not have a row defined";
// Tables and rows need not-accessible access, while the leaf texts below ask for read-only or
// read-write.
inline constexpr const char* kTableAccess = "Table \"%s\" must have access of \"not-accessible\"";
// The table, row and leaf status texts accept the same three statuses: mandatory, deprecated and
// obsolete.
inline constexpr const char* kTableStatus = "Table \"%s\" must have status of \"mandatory\", \"deprecated\", or \"obsolete\"";
inline constexpr const char* kTableIndex = "Table \"%s\" can have not INDEX items specified";
inline constexpr const char* kTableDefval = "Table \"%s\" can have not a DEFAULT value specified";

// Rows.
inline constexpr const char* kRowName = "Name of row \"%s\" should end with Entry";
// Each row text takes the row's name, except those with two or three %s noted below.
inline constexpr const char* kRowNoTable = "Row \"%s\" does not have a containing table defined";
// The table, then the row.
inline constexpr const char* kRowPrefix = "Table \"%s\" and Row \"%s\" should have same name prefix";
// The sequence, then the row.
inline constexpr const char* kRowSequenceName = "Sequence \"%s\" and Row \"%s\" should have related names";
// The row, then the table.
inline constexpr const char* kRowTableSequence = "Row \"%s\" and Table \"%s\" must use the same sequence";
// Three %s: the row, the sequence, and the row already using that sequence.
inline constexpr const char* kRowSequenceUsed = "Row \"%s\" uses sequences \"%s\" which is already used by row \"%s\"";
inline constexpr const char* kRowAccess = "Row \"%s\" must have access of \"not-accessible\"";
inline constexpr const char* kRowStatus = "Row \"%s\" must have status of \"mandatory\", \"deprecated\", or \"obsolete\"";
inline constexpr const char* kRowNoIndex = "Row \"%s\" must have INDEX items specified";
inline constexpr const char* kRowDefval = "Row \"%s\" can have not a DEFAULT value specified";

// Index items.
inline constexpr const char* kRowNolengthOctets = "Row \"%s\" has index item NOLENGTH OCTET STRING which is not the last item";
// Per these texts, a NOLENGTH OCTET STRING or OBJECT IDENTIFIER index item may only come last;
// both name the row, and the leaf texts repeat them for a single object.
inline constexpr const char* kRowNolengthOid = "Row \"%s\" has index item NOLENGTH OBJECT IDENTIFIER which is not the last item";
// From here each index text takes the row, then the index item.
inline constexpr const char* kIndexNotObject = "Row \"%s\" has index item \"%s\" not defined as an object";
inline constexpr const char* kIndexNotInSequence = "Row \"%s\" has index item \"%s\" which is not defined in sequence";
inline constexpr const char* kIndexReadOnly = "Row \"%s\" has index item \"%s\" whose access must be \"read-only\"";
inline constexpr const char* kIndexDefval = "Row \"%s\" has index item \"%s\" which must not have a DEFAULT value";
// The range must be non-negative, since index values are taken as unsigned.
inline constexpr const char* kIndexRange = "Row \"%s\" has index item \"%s\" which must have a non-negative range specified";
inline constexpr const char* kIndexSize = "Row \"%s\" has index item \"%s\" which must have a size specified";
inline constexpr const char* kIndexNolengthType =
    "Row \"%s\" has index item \"%s\" with NOLENGTH specified, but is not OCTET STRING or OBJECT IDENTIFIER";
inline constexpr const char* kIndexNolengthLast = "Row \"%s\" has index item \"%s\" which NOLENGTH specifed which is not last item";
// %s takes the name listed twice; SEQUENCE, ENUMERATION and VARIABLES lists have duplicate texts
// of the same shape.
inline constexpr const char* kDuplicateIndex = "duplicate name \"%s\" in INDEX list";
inline constexpr const char* kIndexType = "\"%s\" is not valid type for index item";
inline constexpr const char* kNolengthIgnored = "Invalid NOLENGTH qualifier for \"%s\" ignored";
// The two %lu take the low bound, then the high one, each passed as unsigned long; e.g. 9 and 3
// give "low 9 greater than high 3".
inline constexpr const char* kIndexRangeOrder = "Invalid range given, low %lu greater than high %lu";
inline constexpr const char* kIndexSizeOrder = "Invalid size given, low %lu greater than high %lu";

// Leaves.
inline constexpr const char* kLeafSyntax = "Object \"%s\" has invalid syntax";
// Each leaf text takes the object's name; the sequence text below adds the row as a second %s.
inline constexpr const char* kLeafRegistration = "Object \"%s\" must be registered under a row or an object identifier";
// The object, then the row whose sequence lacks it.
inline constexpr const char* kLeafNotInSequence = "Object \"%s\" is not in sequence for Row \"%s\"";
inline constexpr const char* kShouldHaveSize = "\"%s\" should have SIZE specified";
inline constexpr const char* kShouldHaveRange = "\"%s\" should have range specified";
inline constexpr const char* kLeafAccess = "\"%s\" must have access of \"read-only\" or \"read-write\"";
inline constexpr const char* kLeafStatus = "\"%s\" must have status of \"mandatory\", \"deprecated\", or \"obsolete\"";
inline constexpr const char* kLeafIndex = "\"%s\" can not have INDEX items specified";
inline constexpr const char* kLeafIndexInSequence = "\"%s\" can not have INDEX items specified and be in a sequence";
// The object, then the index item that names an object instead of a syntax.
inline constexpr const char* kLeafIndexObject = "\"%s\" has index item \"%s\" which is an object and not a syntax type";
inline constexpr const char* kLeafNolengthOctets = "\"%s\" has index item NOLENGTH OCTET STRING which is not the last item";
inline constexpr const char* kLeafNolengthOid = "\"%s\" has index item NOLENGTH OBJECT IDENTIFIER which is not the last item";

// Default values.
inline constexpr const char* kDefvalType = "\"%s\" has invalid type for default value";
// Each default value text takes the object's name once.
inline constexpr const char* kDefvalInvalid = "\"%s\" has invalid default value";
// Per the text, a default given by name must name an OID object of the current module.
inline constexpr const char* kDefvalNotOid = "\"%s\" doesn't name OID object in current module";
inline constexpr const char* kDefvalGratuitous = "\"%s\" has gratuitous default value";
inline constexpr const char* kDefvalShouldNot = "\"%s\" should not have a default value specified";
inline constexpr const char* kDefvalMustNot = "\"%s\" must not have default value specified";

// Syntaxes, sizes and ranges.
inline constexpr const char* kSyntaxUnknown = "Syntax \"%s\" not known in current module";
// %s takes the syntax name as written.
inline constexpr const char* kObjectAsSyntax = "Object \"%s\" specified where a syntax should be";
inline constexpr const char* kNotSequenceName = "Object \"%s\" should be the name of a sequence";
inline constexpr const char* kSizeOnSequence = "size/range must not be specified with sequence \"%s\"";
// %s takes the syntax that already carries its own size or range.
inline constexpr const char* kSizeOnSizedTc = "size/range can not be specified since \"%s\" already has this specified";
// OCTET STRING and Opaque take SIZE and INTEGER takes a range; the no-size text covers syntaxes
// that take neither.
inline constexpr const char* kOctetNeedsSize = "An OCTET STRING must have SIZE, not range specified";
inline constexpr const char* kIntegerNeedsRange = "An INTEGER must have range, not SIZE specified";
inline constexpr const char* kOpaqueNeedsSize = "An Opaque must have SIZE, not range specified";
inline constexpr const char* kNoSizeAllowed = "Given syntax type may not have SIZE or range specified";
// Sizes must be ordered and not both zero, so SIZE(8..2) and SIZE(0..0) draw these texts while
// SIZE(0..8) draws neither; ranges need only the order.
inline constexpr const char* kSizeOrder = "Invalid size values specifed, smallest greater than largest";
inline constexpr const char* kSizeZero = "Invalid size values specifed, both sizes cannot tbe zero";
inline constexpr const char* kRangeOrder = "Invalid range values specified, smallest greater than largest";
// The binary and hex texts cover quoted strings ending in B or H used as a size or range bound,
// empty or too long.
inline constexpr const char* kEmptyBinary = "size/range should not be expressed as zero length binary string";
inline constexpr const char* kEmptyHex = "size/range should not be expressed as zero length hex string";
inline constexpr const char* kLongBinary = "Binary value for size/range is too long";
inline constexpr const char* kLongHex = "Hex value for size/range is too long";

// Sequences.
inline constexpr const char* kSequenceUppercase = "Name of sequence \"%s\" must start with uppercase letter";
// %s takes the sequence name.
inline constexpr const char* kSequenceUndefined = "Sequence \"%s\" referenced but not defined";
inline constexpr const char* kSequenceUnreferenced = "Sequence \"%s\" defined but not referenced";
inline constexpr const char* kSequenceNoRow = "Sequence \"%s\" not used to define a row";
// Each member text takes the member, then the sequence.
inline constexpr const char* kMemberNotObject = "Item \"%s\" in sequence \"%s\" is not an object";
inline constexpr const char* kMemberNotColumn = "Item \"%s\" in sequence \"%s\" is not a column for a row of a table";
inline constexpr const char* kMemberSyntax = "Item \"%s\" in sequence \"%s\" has conflicting syntax specified";
// The size and range texts compare a member's syntax in the sequence with the object's own.
inline constexpr const char* kMemberSize = "Item \"%s\" in sequence \"%s\" has incompatible size specified";
inline constexpr const char* kMemberRange = "Item \"%s\" in sequence \"%s\" has incompatible range specified";
inline constexpr const char* kMemberGratuitousSize = "Item \"%s\" in sequence \"%s\" has gratuitous size specified";
inline constexpr const char* kMemberGratuitousRange = "Item \"%s\" in sequence \"%s\" has gratuitous range specified";
// Four %s: the sequence, its row, the member item, then the other row that defines it.
inline constexpr const char* kMemberOtherRow =
    "Sequence \"%s\" for row \"%s\" contains item \"%s\" defined in row \"%s\" where indexes don't match";
// Four %s: the sequence, its row, the member item, then the other sequence that lists it.
inline constexpr const char* kMemberOtherSequence =
    "Sequence \"%s\" for row \"%s\" contains item \"%s\" used in sequence \"%s\" where indexes don't match";
inline constexpr const char* kMemberType = "\"%s\" is not valid type for sequence member";
inline constexpr const char* kDuplicateMember = "duplicate name \"%s\" in SEQUENCE";

// Textual conventions and enumerations.
inline constexpr const char* kTcUppercase = "Name of Textual Convention \"%s\" must start with uppercase letter";
inline constexpr const char* kDuplicateEnumName = "duplicate name \"%s\" in ENUMERATION";
// %lu takes the repeated value, passed as unsigned long, then the two names sharing it.
inline constexpr const char* kDuplicateEnumValue = "duplicate value of %lu for \"%s\" and \"%s\" in ENUMERATION";
inline constexpr const char* kEnumLowercase = "Name of enumerated value \"%s\" must start with a lowercase letter";

// Traps.
inline constexpr const char* kTrapLowercase = "Name of trap \"%s\" must start with lowercase letter";
// %s takes the name given as the trap's enterprise.
inline constexpr const char* kTrapEnterprise = "\"%s\" is not valid type for enterprise of trap";
inline constexpr const char* kTrapDefined = "Trap \"%s\" has already been defined";
// %s takes the trap, then %lu the value it was first defined with.
inline constexpr const char* kTrapDefinedValue = "Trap \"%s\" has already been defined, but with value %lu";
// Two trap names sharing one value.
inline constexpr const char* kTrapDuplicateValue = "Traps \"%s\" and \"%s\" have duplicate values";
// The variable, then the trap; the notification text below keeps the same order.
inline constexpr const char* kTrapVarNotObject = "Variable \"%s\" in trap \"%s\" is not an object";
inline constexpr const char* kTrapVarType = "\"%s\" is not valid type for trap variable";
inline constexpr const char* kDuplicateTrapVar = "duplicate name \"%s\" in VARIABLES list";

// Output.
inline constexpr const char* kNestedTooDeep = "***OIDs nested too deep***\n";

// SMIv2.
inline constexpr const char* kMacroNotRead = "MACRO definition \"%s\" is not read: only the SMI modules define macros";
// The first %s takes the kind of item and the second its name.
inline constexpr const char* kMacroSyntax = "Syntax error in %s \"%s\" - item skipped";
// E.g. in { iso org(3) dod(6) 1 } the arcs org and dod lie between the first and last and so carry
// both name and number.
inline constexpr const char* kOidArcUnnamed = "An arc between the first and the last of an OID value must be named: <name>(<number>)";
inline constexpr const char* kIndexAndAugments = "\"%s\" can not have both INDEX and AUGMENTS";
// Two %s: the item, then the name it AUGMENTS.
inline constexpr const char* kAugmentsNotRow = "\"%s\" AUGMENTS \"%s\", which is not a row";
inline constexpr const char* kNotificationObject = "Object \"%s\" in notification \"%s\" is not an object";
// The member, then the group; the notification form keeps that order.
inline constexpr const char* kGroupMember = "Item \"%s\" in group \"%s\" is not an object";
inline constexpr const char* kGroupNotification = "Item \"%s\" in group \"%s\" is not a notification";
// %s takes the item and %u the level bound, an unsigned int unlike the %lu texts.
inline constexpr const char* kTooDeep = "\"%s\" is registered deeper than %u levels: the output would leave it out";
// %s takes the name that was found in SNMPv2-TC without being imported.
inline constexpr const char* kTcNotImported = "\"%s\" is not imported; taken from SNMPv2-TC";
// %s takes the textual convention whose own size or range the new one must lie within.
inline constexpr const char* kTcNarrowing = "size/range given for \"%s\" is not within its own";

}  // namespace mibc::msg
