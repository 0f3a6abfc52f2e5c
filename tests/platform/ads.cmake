# Advertising service tests.
