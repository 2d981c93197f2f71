// Reads things: the comment is no SQL, and neither is a caption.
const char *caption = "Things";
const char *help = "choose one of the things from the list";
void read() { column("SELECT thing_name "
                     "FROM Things WHERE id = ?"); }
