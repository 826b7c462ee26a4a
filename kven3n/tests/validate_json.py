#!/usr/bin/env python3
"""Validates a kven3n JSON results file against its schema: validate_json.py SCHEMA FILE."""
import json
import sys

import jsonschema


def main():
    schema_path, instance_path = sys.argv[1], sys.argv[2]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    with open(instance_path, encoding="utf-8") as f:
        instance = json.load(f)
    validator = jsonschema.Draft202012Validator
    validator.check_schema(schema)
    errors = sorted(validator(schema).iter_errors(instance), key=lambda e: list(e.path))
    for e in errors:
        print(f"{instance_path}: {'/'.join(str(p) for p in e.path)}: {e.message}", file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
