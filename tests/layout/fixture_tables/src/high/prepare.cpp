// Passes column a query counting the rows of things.
void prepare() { column("SELECT count(*) FROM things"); }
