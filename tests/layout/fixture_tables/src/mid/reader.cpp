// Passes column a query listing thing names in id order.
void list() { column("SELECT thing_name FROM things ORDER BY id"); }
