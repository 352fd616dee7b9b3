// Linked from one floor's objects and the floors below it alone: it runs nothing, and exists so
// that a reference from the floor to a floor above it fails the link.
int main() { return 0; }
