#pragma once
// Labels: host text dots whose user data link them to piping elements. An object label names
// one element; a pipeline label stands for one connected run, is linked to each of its elements
// and sits on a joint of it. Their saved form is the user-data chunk with their links.

#include <list>

#include "ObjectLinks.h"
#include "UserData.h"

namespace tw {

class ConnectionCircle;

class ObjectLabelUD : public UserData {
  ON_OBJECT_DECLARE(ObjectLabelUD);

 public:
  ObjectLabelUD();
  static ObjectLabelUD* Get(CRhinoObject const* p_object);

  bool GetDescription(ON_wString& p_description) override;
  // The dot's text takes the prefix "C_".
  void onCopied() override;
  OLlabelLink* get_labelLink() const { return a_labelLink; }

  static bool CopyTo(ON_Object const* p_source, ON_Object* p_target);

 private:
  friend struct LinkAttach;
  OLlabelLink* a_labelLink = nullptr;
};

class PipelineLabelUD : public UserData {
  ON_OBJECT_DECLARE(PipelineLabelUD);

 public:
  typedef std::list<PLlabelLink*> ElementLinks;

  // The id under which the data is stored on its dot (not the class uuid).
  static ON_UUID const a_UserDataId;

  PipelineLabelUD();
  // A new dot "???" at the centre of the linked circle, on its element's layer, linked to the
  // circle's element and to its partner's element, added to the document.
  PipelineLabelUD(hostkit::Doc& p_doc, ConnectionCircle const* p_anchor);
  // The pipeline label data stored under the fixed id, or null.
  static PipelineLabelUD* Get(CRhinoObject const* p_object);

  bool GetDescription(ON_wString& p_description) override;
  void onCopied() override;

  ElementLinks const& get_elementLinks() const { return a_elementLinks; }
  // A new link of the label joined to the element's pipeline-label link.
  void addElement(PipingElementUD* p_element);
  // The label gives up the link (removed from its lists; the caller deletes it).
  void removeElement(PLlabelLink* p_link);
  // Moves the dot to the centre of the first element's first linked, unmarked circle.
  void place();
  // Deletes the label and gives each remaining connected run of two elements or more a new
  // label of its own.
  void split(hostkit::Doc& p_doc);
  // After elements left the label or joined it: split when its elements no longer make one
  // run, else moved onto the first joint of its element made first when its own joint went.
  void refit(hostkit::Doc& p_doc);

  static bool CopyTo(ON_Object const* p_source, ON_Object* p_target);

 private:
  friend struct LinkAttach;
  void copyFrom(PipelineLabelUD const& p);

  ElementLinks a_elementLinks;
};

}  // namespace tw
