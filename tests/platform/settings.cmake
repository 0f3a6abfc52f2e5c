# Settings store tests.
