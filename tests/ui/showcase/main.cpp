// Shows the test dialog; filled in below.
int main() { return 0; }
