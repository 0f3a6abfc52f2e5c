# Picture tests.
