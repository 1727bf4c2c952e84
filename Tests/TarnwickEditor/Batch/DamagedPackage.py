#!/usr/bin/env python3
"""Writes a damaged copy of a saved Static Mesh package, one kind of damage at a time: the kinds of the host's
package-damage tests (the document, its object entries, the bulk-data record and file, native data, classes, names,
outers and metadata), files that are not packages, and the mesh-specific kinds that load without geometry.

Usage: DamagedPackage.py list
       DamagedPackage.py <good .uasset> <folder> <kind>...   writes <folder>/Bad<kind>.uasset (and .ubulk) of each kind
'list' prints one line per kind: '<kind> <errors a -Folder batch reports for the file> <batch exit code>'.
"""
import copy
import json
import os
import sys


def asset(doc):
    return doc["Objects"][0]


def record(doc):
    return asset(doc)["Properties"]["SourceModels"][0]["MeshDescriptionBulkData"]


def setter(path_of, key, value):
    def damage(doc, bulk):
        path_of(doc)[key] = value
        return doc, bulk
    return damage


def whole(value):
    return lambda doc, bulk: (value, bulk)


def remove_name(doc, bulk):
    del asset(doc)["Name"]
    return doc, bulk


def truncate(doc, bulk):
    return doc, bulk[: len(bulk) // 2]


def duplicate(doc, bulk):
    doc["Objects"].append(copy.deepcopy(asset(doc)))
    return doc, bulk


def negative_count(doc, bulk):
    record(doc)["Count"] = -400
    record(doc)["BulkSize"] = -400
    return doc, bulk


def too_many_models(doc, bulk):
    models = asset(doc)["Properties"]["SourceModels"]
    asset(doc)["Properties"]["SourceModels"] = [copy.deepcopy(models[0]) for _ in range(10)]
    return doc, bulk


def empty_model_first(doc, bulk):
    asset(doc)["Properties"]["SourceModels"].insert(0, {})
    return doc, bulk


def first_model(doc):
    return asset(doc)["Properties"]["SourceModels"][0]


def objects(doc):
    return doc["Objects"]


def root(doc):
    return doc


# kind: (damage of the document and bulk bytes, or a placement name; errors the batch reports; batch exit code)
KINDS = {
    "ObjectsNotAList": (setter(root, "Objects", {}), 1, 0),
    "EntryNotAnObject": (setter(objects, 1, 5), 1, 0),
    "EntryIsNull": (setter(root, "Objects", [None]), 1, 0),
    "NameIsANumber": (setter(asset, "Name", 12), 1, 0),
    "ClassIsNull": (setter(asset, "Class", None), 1, 0),
    "ClassIsANumber": (setter(asset, "Class", 5), 1, 0),
    "NameMissing": (remove_name, 1, 0),
    "FlagsIsText": (setter(asset, "Flags", "3"), 1, 0),
    "FlagsIsALetter": (setter(asset, "Flags", "x"), 1, 0),
    "FlagsNegative": (setter(asset, "Flags", -1), 1, 0),
    "FlagsTooLarge": (setter(asset, "Flags", 1 << 40), 1, 0),
    "PropertiesNotAnObject": (setter(asset, "Properties", []), 1, 0),
    "BulkIsNull": (setter(root, "Bulk", None), 1, 0),
    "BulkOutsideTheFolder": (setter(root, "Bulk", "../Chair.ubulk"), 1, 0),
    "BulkIsTheFolder": (setter(root, "Bulk", ".."), 1, 0),
    "BulkOffsetNegative": (setter(record, "BulkOffset", -8), 1, 0),
    "BulkOffsetWraps": (setter(record, "BulkOffset", 0xFFFFFFFFFFFFFFF0), 1, 0),
    "BulkOffsetHuge": (setter(record, "BulkOffset", 9223372036854775000), 1, 0),
    "BulkCountNegative": (negative_count, 1, 0),
    "BulkSizeIsText": (setter(record, "BulkSize", "9600"), 1, 0),
    "BulkTruncated": (truncate, 1, 0),
    "BulkFileMissing": (setter(root, "Bulk", "Elsewhere.ubulk"), 1, 0),
    "NativeOddLength": (setter(asset, "Native", "abc"), 1, 0),
    "NativeNotHex": (setter(asset, "Native", "zz112233"), 1, 0),
    "NativeIsANumber": (setter(asset, "Native", 7), 1, 0),
    # A Static Mesh keeps no native data, so a native block too short for it is never read.
    "NativeTooShort": (setter(asset, "Native", "01"), 0, 0),
    # Assets of another class are no meshes: the batch leaves them out without a word.
    "AbstractClass": (setter(asset, "Class", "/Script/Engine.DataAsset"), 0, 0),
    "ClassOfClasses": (setter(asset, "Class", "/Script/CoreUObject.Class"), 0, 0),
    "PackageClass": (setter(asset, "Class", "/Script/CoreUObject.Package"), 0, 0),
    "DuplicateName": (duplicate, 1, 0),
    "NameWithAPathSeparator": (setter(asset, "Name", "A.B"), 1, 0),
    "OuterInAnotherPackage": (setter(lambda d: d["Objects"][1], "Outer", "/Script/Engine.StaticMesh"), 1, 0),
    "MetaDataValueIsANumber": (setter(root, "MetaData", {"X": {"Key": 3}}), 1, 0),
    "NotAnObject": (whole([]), 1, 0),
    "NotJson": ("not json", 1, 0),
    "PackageIsAFolder": ("package folder", 1, 0),
    "BulkIsAFolder": ("bulk folder", 1, 0),
    # Loads that drop geometry say so with a warning; a mesh left without geometry fails its row.
    "TooManySourceModels": (too_many_models, 0, 0),
    "ZeroSizeBulkRecord": (setter(first_model, "MeshDescriptionBulkData", {"BulkOffset": 0, "BulkSize": 0, "Count": 0}), 1, 1),
    "EmptyInlineDescription": (setter(first_model, "MeshDescriptionBulkData", []), 1, 1),
    "EmptySourceModelFirst": (empty_model_first, 1, 1),
}


def write(kind, good, folder, name):
    damage = KINDS[kind][0]
    package = os.path.join(folder, name + ".uasset")
    bulk_file = os.path.join(folder, name + ".ubulk")
    if damage == "package folder":
        os.makedirs(os.path.join(package, "Inside"))
        return
    if damage == "not json":
        with open(package, "w") as out:
            out.write('{"Objects": [tru')
        return
    # The copy's objects are renamed into its own package, as a package saved under that name would have them.
    stem = os.path.splitext(os.path.basename(good))[0]
    with open(good) as source:
        doc = json.loads(source.read().replace("/" + stem + ".", "/" + name + "."))
    doc["Package"] = doc["Package"].rsplit("/", 1)[0] + "/" + name
    with open(os.path.splitext(good)[0] + ".ubulk", "rb") as source:
        bulk = source.read()
    doc["Bulk"] = name + ".ubulk"
    if damage == "bulk folder":
        os.makedirs(bulk_file)
    else:
        doc, bulk = damage(doc, bulk)
        with open(bulk_file, "wb") as out:
            out.write(bulk)
    with open(package, "w") as out:
        json.dump(doc, out)


def main():
    if sys.argv[1] == "list":
        for kind, (_, errors, exit_code) in KINDS.items():
            print(kind, errors, exit_code)
        return
    good, folder = sys.argv[1:3]
    unknown = [kind for kind in sys.argv[3:] if kind not in KINDS]
    if unknown:
        sys.exit("Unknown kinds of damage: " + " ".join(unknown))
    for kind in sys.argv[3:]:
        write(kind, good, folder, "Bad" + kind)


if __name__ == "__main__":
    main()
