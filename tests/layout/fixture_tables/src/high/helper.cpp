// Calls insert with the things table name and an empty second argument.
void add() { insert(QStringLiteral("things"), {}); }
