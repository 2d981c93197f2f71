// The owner writes its own table.
void save() { exec("INSERT INTO things (thing_name) VALUES (?)"); upsert(QStringLiteral("things")); }
