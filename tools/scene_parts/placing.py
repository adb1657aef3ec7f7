"""The placing lists of every product kind (the templates of content/templates/placing/)."""
from scene_parts import catalogue
from scene_parts.scene import comp, template

LISTS = {"phone": "InfoForPlacingOnMobilePhoneList", "bag": "InfoForPlacingOnBagList",
         "book": "InfoForPlacingOnBBookList",
         "phone_keychain": "InfoForPlacingOnMobilePhoneKeychain",
         "book_keychain": "InfoForPlacingOnBookKeychain",
         "bag_keychain": "InfoForPlacingOnBagKeychain"}


def build(scene):
    fields = {LISTS[k]: [template(n) for n in catalogue.placing_names(k)] for k in catalogue.KINDS}
    scene.obj("PlacingDescription", components=[comp("PlacingDescription", **fields)])
