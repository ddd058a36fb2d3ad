// Class records, objects with user strings and user data, unknown user data.
#include <platform/on/archive.h>
#include <platform/on/geometry.h>
#include <platform/on/object.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
// Serves as both the class UUID of ProbeData and the user data UUID its constructor sets, so the
// tests use it for class lookup and for GetUserData. The literal in ON_OBJECT_IMPLEMENT has to
// stay equal to it.
const char* const g_probeUuid = "1CAE66A5-B044-498F-9072-92DE19DB2D2C";

class ProbeData : public ON_UserData {
  ON_OBJECT_DECLARE(ProbeData);

 public:
  ProbeData() {
    // Attaching refuses a nil UUID, so a fresh ProbeData needs this before it can be attached.
    m_userdata_uuid = ON_UuidFromString(g_probeUuid);
    // A count above zero lets the data follow its owner into a copy; data with 0 is left behind.
    m_userdata_copycount = 1;
  }
  bool Archive() const override { return true; }
  bool Write(ON_BinaryArchive& p_ar) const override { return p_ar.WriteInt(a_value); }
  bool Read(ON_BinaryArchive& p_ar) override { return p_ar.ReadInt(&a_value); }
  int a_value = 0;
};
ON_OBJECT_IMPLEMENT(ProbeData, ON_UserData, "1CAE66A5-B044-498F-9072-92DE19DB2D2C")

class Base : public ON_Object {
  ON_OBJECT_DECLARE(Base);

 public:
  virtual int kind() const = 0;
};
// kind() is pure, so no Base can be made: the record exists for casts and base lookup, and its
// Create returns null.
ON_VIRTUAL_OBJECT_IMPLEMENT(Base, ON_Object, "96D23EA4-E661-4D11-8683-F6EC8758E569")

class Derived : public Base {
  ON_OBJECT_DECLARE(Derived);

 public:
  int kind() const override { return 2; }
};
ON_OBJECT_IMPLEMENT(Derived, Base, "508098c1-f247-46a9-b758-dd42435f19c7")

// Same class UUID as ProbeData (other letter case): refused at load.
ON_Object* createNothing() { return nullptr; }
// Objects at namespace scope in one file are constructed in the order of their definitions.
// ProbeData's record therefore registers first and this one is refused; moving it above
// ON_OBJECT_IMPLEMENT would turn that round.
const ON_ClassId g_duplicate("DuplicateData", "ON_UserData", createNothing, nullptr,
                             "1cae66a5-b044-498f-9072-92de19db2d2c");
// Stands after g_duplicate because the refusal test expects the two refusals in this order.
const ON_ClassId g_invalid("InvalidData", "ON_UserData", createNothing, nullptr, "not-a-uuid");

TEST(PfClassId, RegisteredClassesAreCreatedByUuid) {
  const ON_ClassId* l_id = ON_ClassId::ClassId(ON_UuidFromString(g_probeUuid));
  ASSERT_EQ(l_id, &ProbeData::m_ProbeData_class_id);
  EXPECT_STREQ(l_id->ClassName(), "ProbeData");
  EXPECT_EQ(l_id->BaseClass(), &ON_UserData::m_ON_UserData_class_id);
  std::unique_ptr<ON_Object> l_object(l_id->Create());
  ASSERT_NE(ProbeData::Cast(l_object.get()), nullptr);
  EXPECT_TRUE(l_object->IsKindOf(&ON_UserData::m_ON_UserData_class_id));
  EXPECT_TRUE(l_object->IsKindOf(&ON_Object::m_ON_Object_class_id));
  EXPECT_FALSE(l_object->IsKindOf(&Derived::m_Derived_class_id));
  EXPECT_EQ(ON_ClassId::ClassId("ProbeData"), l_id);
  // Held by this program.
  Dl_info l_info;
  // dladdr reports the file of the module that holds the given address. A function of this program
  // thus yields the path the ProbeData record should carry, without a fixed path in the test.
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&createNothing), &l_info));
  EXPECT_EQ(l_id->LibraryPath(), l_info.dli_fname);
  EXPECT_NE(ON_UserData::m_ON_UserData_class_id.LibraryPath(), l_id->LibraryPath());
}

TEST(PfClassId, AbstractClassesHaveNoCreationAndDerivedOnesDo) {
  EXPECT_EQ(Base::m_Base_class_id.Create(), nullptr);
  std::unique_ptr<ON_Object> l_d(ON_ClassId::ClassId("Derived")->Create());
  ASSERT_NE(Base::Cast(l_d.get()), nullptr);
  EXPECT_EQ(Base::Cast(l_d.get())->kind(), 2);
  // Duplicate is called through an ON_Object pointer, so the cast below shows that the dynamic
  // type is kept.
  std::unique_ptr<ON_Object> l_copy(l_d->Duplicate());
  EXPECT_NE(Derived::Cast(l_copy.get()), nullptr);
}

TEST(PfClassId, DuplicateAndInvalidUuidsAreRefused) {
  EXPECT_TRUE(ProbeData::m_ProbeData_class_id.IsRegistered());
  EXPECT_FALSE(g_duplicate.IsRegistered());
  EXPECT_FALSE(g_invalid.IsRegistered());
  EXPECT_EQ(ON_ClassId::ClassId("DuplicateData"), nullptr);
  const auto l_refusals = pf::classIdRefusals();
  // The list covers the whole process: any further record with a bad or taken UUID, in whatever
  // test runs earlier, would change this count. The temporary records in the tests below have
  // UUIDs of their own and add nothing.
  ASSERT_EQ(l_refusals.size(), 2u);
  EXPECT_EQ(l_refusals[0].className, "DuplicateData");
  EXPECT_NE(l_refusals[0].reason.find("duplicate class UUID"), std::string::npos);
  EXPECT_NE(l_refusals[0].reason.find("ProbeData"), std::string::npos);
  EXPECT_EQ(l_refusals[1].reason, "invalid class UUID");
}

TEST(PfClassId, ARecordUnregistersWhenItGoes) {
  const ON_UUID l_uuid = ON_UuidFromString("29E5B0A0-7AFD-4E2C-B121-98FD9B828023");
  {
    // The inner scope ends the life of the record, and its destructor has to take the UUID out of
    // the registry before the last lookup.
    ON_ClassId l_temporary("Temporary", "ON_Object", nullptr, nullptr,
                           "29E5B0A0-7AFD-4E2C-B121-98FD9B828023");
    EXPECT_EQ(ON_ClassId::ClassId(l_uuid), &l_temporary);
    const auto l_all = pf::registeredClassIds();
    // The list is in order of registration, so the newest record is at the back.
    EXPECT_EQ(l_all.back(), &l_temporary);
  }
  EXPECT_EQ(ON_ClassId::ClassId(l_uuid), nullptr);
}

// A base found once is found again after records of its name come and go.
TEST(PfClassId, TheBaseFollowsTheRecordsOfItsName) {
  // The base is given by name only. No record is called LateBase yet, so the child registers with
  // a null base and its chain does not reach ON_Object.
  ON_ClassId l_child("LateChild", "LateBase", nullptr, nullptr,
                     "6C0E2D4B-91A3-4F7E-8B25-3D9A1C7E5F02");
  EXPECT_EQ(l_child.BaseClass(), nullptr);
  EXPECT_FALSE(l_child.IsDerivedFrom(&ON_Object::m_ON_Object_class_id));
  {
    ON_ClassId l_base("LateBase", "ON_Object", nullptr, nullptr,
                      "0B7A5E93-2C4D-4F18-9E6A-7D3B2A1C8E44");
    // The child was built before its base, so the name has to be resolved again here rather than
    // once at construction.
    EXPECT_EQ(l_child.BaseClass(), &l_base);
    EXPECT_TRUE(l_child.IsDerivedFrom(&ON_Object::m_ON_Object_class_id));
    {
      // A second record of the name: the first one registered stays the base.
      ON_ClassId l_second("LateBase", "ON_UserData", nullptr, nullptr,
                          "9F4C3B21-5E6D-4A87-B09C-1E2D3F4A5B66");
      EXPECT_EQ(l_child.BaseClass(), &l_base);
      // The two records of the name have different bases, so a switch to l_second would show here
      // as descent from ON_UserData.
      EXPECT_FALSE(l_child.IsDerivedFrom(&ON_UserData::m_ON_UserData_class_id));
    }
    EXPECT_EQ(l_child.BaseClass(), &l_base);
  }
  // l_base is destroyed by now. A base pointer remembered from the earlier calls would dangle, so
  // it has to be dropped when the record goes.
  EXPECT_EQ(l_child.BaseClass(), nullptr);
  EXPECT_FALSE(l_child.IsDerivedFrom(&ON_Object::m_ON_Object_class_id));
  {
    ON_ClassId l_other("LateBase", "ON_UserData", nullptr, nullptr,
                       "4D2E1F30-A5B6-4C7D-8E9F-0A1B2C3D4E55");
    EXPECT_EQ(l_child.BaseClass(), &l_other);
    EXPECT_TRUE(l_child.IsDerivedFrom(&ON_UserData::m_ON_UserData_class_id));
  }
}

TEST(PfClassId, APlugInRegistersAtLoadAndUnregistersAtUnload) {
  const ON_UUID l_uuid = ON_UuidFromString("640E433F-CABD-47D1-AE84-16EC029DCEFB");
  // The plug-in must not be loaded yet, or the lookup after dlopen would prove nothing about
  // registration at load.
  ASSERT_EQ(ON_ClassId::ClassId(l_uuid), nullptr);
  // The library's static objects are constructed inside dlopen, so its class record is registered
  // by the time this returns.
  void* l_lib = dlopen(PF_TEST_PLUGIN, RTLD_NOW | RTLD_GLOBAL);
  ASSERT_NE(l_lib, nullptr) << dlerror();
  const ON_ClassId* l_id = ON_ClassId::ClassId(l_uuid);
  ASSERT_NE(l_id, nullptr);
  EXPECT_EQ(l_id->LibraryPath(), PF_TEST_PLUGIN);
  ASSERT_EQ(pf::classIdsOf(PF_TEST_PLUGIN).size(), 1u);
  std::unique_ptr<ON_Object> l_object(l_id->Create());
  ASSERT_NE(ON_UserData::Cast(l_object.get()), nullptr);
  ON_wString l_text;
  EXPECT_TRUE(ON_UserData::Cast(l_object.get())->GetDescription(l_text));
  EXPECT_EQ(l_text, L"Plug-in data");
  // The object's destructor is code of the plug-in, so the object must go before dlclose unmaps
  // the library.
  l_object.reset();
  dlclose(l_lib);
  EXPECT_EQ(ON_ClassId::ClassId(l_uuid), nullptr);
  EXPECT_TRUE(pf::classIdsOf(PF_TEST_PLUGIN).empty());
}

TEST(PfObjectUserStrings, SetGetRemoveAndList) {
  ON_Object l_o;
  EXPECT_TRUE(l_o.SetUserString(L"tubewright:pipe_class", L"P1"));
  EXPECT_TRUE(l_o.SetUserString(L"a", L"1"));
  EXPECT_FALSE(l_o.SetUserString(L"", L"x"));
  // A marker value: a failed lookup must return false and leave the output string as it was.
  ON_wString l_v(L"unchanged");
  EXPECT_FALSE(l_o.GetUserString(L"missing", l_v));
  EXPECT_EQ(l_v, L"unchanged");
  EXPECT_TRUE(l_o.GetUserString(L"tubewright:pipe_class", l_v));
  EXPECT_EQ(l_v, L"P1");
  ON_ClassArray<ON_wString> l_keys;
  EXPECT_EQ(l_o.GetUserStringKeys(l_keys), 2);
  ASSERT_EQ(l_keys.Count(), 2);
  // Keys come out sorted, not in order of setting: "a" was set second but is listed first.
  EXPECT_EQ(l_keys[0], L"a");
  // An empty value removes the key and still returns true, which takes the count from 2 to 1.
  EXPECT_TRUE(l_o.SetUserString(L"a", L""));
  EXPECT_EQ(l_o.UserStringCount(), 1);
  ON_Object l_copy(l_o);
  EXPECT_TRUE(l_copy.GetUserString(L"tubewright:pipe_class", l_v));
}

// Random sets, overwrites and removals against a plain map: every state lists the same pairs
// in key order, answers every lookup alike, and survives copy and assignment.
TEST(PfObjectUserStrings, FollowAPlainMapThroughRandomChanges) {
  // The keys include prefixes of each other (a, ab, abc), a pair differing only in case (length,
  // Length) and non-ASCII text, to catch partial matches, case folding and a sort order unlike
  // that of std::wstring.
  const std::wstring l_keys[] = {L"a",
                                 L"ab",
                                 L"abc",
                                 L"b",
                                 L"length",
                                 L"length2",
                                 L"Length",
                                 L"tubewright:pipe_class",
                                 L"\u00e9t\u00e9",
                                 L"z z",
                                 L"0",
                                 L"~"};
  const std::wstring l_values[] = {
      L"1", L"", L"1234.5678 mm", L"x", std::wstring(300, L'v'), L"\u00e9", L"two words"};
  std::map<std::wstring, std::wstring> l_model;
  ON_Object l_object;
  // Compares an object with the model as it stands at the call, since l_model is captured by
  // reference. A failed ASSERT leaves only this lambda, not the test; the count checks come first
  // so that the indexing below stays in range.
  auto l_same = [&](const ON_Object& p_object, int p_step) {
    SCOPED_TRACE(p_step);
    ON_ClassArray<ON_UserString> l_pairs;
    ASSERT_EQ(p_object.GetUserStrings(l_pairs), static_cast<int>(l_model.size()));
    ASSERT_EQ(p_object.UserStringCount(), static_cast<int>(l_model.size()));
    ON_ClassArray<ON_wString> l_listed;
    ASSERT_EQ(p_object.GetUserStringKeys(l_listed), static_cast<int>(l_model.size()));
    int l_i = 0;
    for (const auto& l_entry : l_model) {
      EXPECT_EQ(l_pairs[l_i].m_key.Std(), l_entry.first);
      EXPECT_EQ(l_pairs[l_i].m_string_value.Std(), l_entry.second);
      EXPECT_EQ(l_listed[l_i].Std(), l_entry.first);
      ++l_i;
    }
    // Goes through every candidate key, so absent ones are looked up too; for those the marker
    // must come back untouched.
    for (const std::wstring& l_key : l_keys) {
      ON_wString l_value(L"unchanged");
      const auto l_it = l_model.find(l_key);
      EXPECT_EQ(p_object.GetUserString(l_key.c_str(), l_value), l_it != l_model.end());
      EXPECT_EQ(l_value.Std(), l_it != l_model.end() ? l_it->second : L"unchanged");
    }
  };
  // The fixed seed repeats the same sequence on each run, so a step number in a failure trace can
  // be reproduced.
  std::mt19937 l_random(5);
  for (int l_step = 0; l_step < 600; ++l_step) {
    const std::wstring& l_key = l_keys[l_random() % std::size(l_keys)];
    const std::wstring& l_value = l_values[l_random() % std::size(l_values)];
    const bool l_null = l_random() % 11 == 0;
    // Must succeed even when a null or empty value removes a key that is not there.
    ASSERT_TRUE(l_object.SetUserString(l_key.c_str(), l_null ? nullptr : l_value.c_str()));
    if (l_null || l_value.empty())
      l_model.erase(l_key);
    else
      l_model[l_key] = l_value;
    l_same(l_object, l_step);
    if (l_step % 50 == 0) {
      ON_Object l_copy(l_object);
      l_same(l_copy, l_step);
      ON_Object l_assigned;
      // Assignment has to replace the strings, not merge them: if this key survived, the count
      // would be one above the model's.
      ASSERT_TRUE(l_assigned.SetUserString(L"gone", L"after the assignment"));
      l_assigned = l_copy;
      l_same(l_assigned, l_step);
    }
  }
  EXPECT_FALSE(l_object.SetUserString(nullptr, L"x"));
  ON_wString l_value;
  EXPECT_FALSE(l_object.GetUserString(nullptr, l_value));
  l_object.DeleteAllUserStrings();
  l_model.clear();
  l_same(l_object, -1);
}

// Replaces the constructor's UUID so that several ProbeData can sit on one object, which takes
// each UUID once. The caller owns the result until an attach succeeds.
ProbeData* probe(const char* p_uuid, int p_copycount, int p_value) {
  ProbeData* l_p = new ProbeData;
  l_p->m_userdata_uuid = ON_UuidFromString(p_uuid);
  l_p->m_userdata_copycount = p_copycount;
  l_p->a_value = p_value;
  return l_p;
}

TEST(PfObjectUserData, AttachRefusals) {
  ON_Object l_o;
  ProbeData* l_first = probe("00000000-0000-0000-0000-000000000001", 1, 1);
  ASSERT_TRUE(l_o.AttachUserData(l_first));
  struct Row {
    const char* name;
    // A factory rather than a pointer, so each row's data is made only when its turn comes.
    std::function<ON_UserData*()> make;
    bool attached;
  };
  ON_Object l_other;
  ProbeData* l_elsewhere = probe("00000000-0000-0000-0000-000000000009", 1, 9);
  ASSERT_TRUE(l_other.AttachUserData(l_elsewhere));
  const Row l_rows[] = {
      {"Null", [] { return nullptr; }, false},
      {"NilUuid", [] { return probe("00000000-0000-0000-0000-000000000000", 1, 0); }, false},
      {"SameUuid", [] { return probe("00000000-0000-0000-0000-000000000001", 1, 0); }, false},
      {"OwnedElsewhere", [&] { return l_elsewhere; }, false},
      {"Fresh", [] { return probe("00000000-0000-0000-0000-000000000002", 0, 2); }, true},
  };
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_UserData* l_data = l_row.make();
    EXPECT_EQ(l_o.AttachUserData(l_data), l_row.attached);
    // A refused attach leaves ownership with the caller, so the data is deleted here. l_elsewhere
    // is excepted because it still belongs to l_other.
    if (!l_row.attached && l_data && l_data != l_elsewhere) delete l_data;
  }
  EXPECT_EQ(l_o.UserDataCount(), 2);
  EXPECT_EQ(l_o.FirstUserData(), l_first);
  // Data is listed in order of attachment: the accepted "Fresh" row follows l_first.
  EXPECT_EQ(l_first->Next()->m_userdata_uuid,
            ON_UuidFromString("00000000-0000-0000-0000-000000000002"));
  EXPECT_EQ(l_first->Owner(), &l_o);
}

TEST(PfObjectUserData, CopyDuplicatesCopyableDataInOrderAndDetachKeepsIt) {
  ON_Object l_o;
  l_o.AttachUserData(probe("00000000-0000-0000-0000-000000000003", 1, 3));
  l_o.AttachUserData(probe("00000000-0000-0000-0000-000000000004", 0, 4));
  l_o.AttachUserData(probe("00000000-0000-0000-0000-000000000005", 2, 5));
  ON_Object l_copy(l_o);
  // Of the copy counts 1, 0 and 2, the one with 0 is not copied, so values 3 and 5 remain, in
  // their order.
  ASSERT_EQ(l_copy.UserDataCount(), 2);
  ProbeData* l_a = ProbeData::Cast(l_copy.FirstUserData());
  ASSERT_NE(l_a, nullptr);
  EXPECT_EQ(l_a->a_value, 3);
  EXPECT_EQ(ProbeData::Cast(l_a->Next())->a_value, 5);
  EXPECT_EQ(l_a->Next()->m_userdata_copycount, 2);
  EXPECT_EQ(l_a->Owner(), &l_copy);

  ON_UserData* l_four = l_o.GetUserData(ON_UuidFromString("00000000-0000-0000-0000-000000000004"));
  ASSERT_NE(l_four, nullptr);
  EXPECT_TRUE(l_o.DetachUserData(l_four));
  // The first call already removed it from the list, so a second detach has nothing to find and
  // reports false.
  EXPECT_FALSE(l_o.DetachUserData(l_four));
  EXPECT_EQ(l_four->Owner(), nullptr);
  EXPECT_EQ(l_o.UserDataCount(), 2);
  // Once detached, the data no longer goes with l_o, so the test has to delete it.
  delete l_four;
  // Deleting attached data detaches it.
  delete l_o.FirstUserData();
  EXPECT_EQ(l_o.UserDataCount(), 1);
}

TEST(PfObjectUserData, TransformComposesTheUserDataTransform) {
  ON_Object l_o;
  ProbeData* l_p = probe("00000000-0000-0000-0000-000000000006", 1, 0);
  l_o.AttachUserData(l_p);
  ON_Xform l_scale;
  l_scale.m_xform[0][0] = l_scale.m_xform[1][1] = l_scale.m_xform[2][2] = 0.001;
  ON_Xform l_move;
  l_move.m_xform[0][3] = 5.0;
  EXPECT_TRUE(l_o.TransformUserData(l_scale));
  EXPECT_TRUE(l_o.TransformUserData(l_move));
  EXPECT_EQ(l_p->m_userdata_xform.m_xform[0][0], 0.001);
  // Tells the order of composition: the later transform is applied after the earlier one, which
  // leaves the move at 5.0. The other order would scale it to 0.001 * 5.0 = 0.005.
  EXPECT_EQ(l_p->m_userdata_xform.m_xform[0][3], 5.0);
}

TEST(PfUnknownUserData, KeepsTheBytesAndWritesThemBackUnchanged) {
  // A record as a model file holds it: a chunk with exactly what Write wrote.
  pf::MemoryArchive l_out;
  ASSERT_TRUE(l_out.BeginWrite3dmChunk(0x00020005u, 1, 0));
  ASSERT_TRUE(l_out.BeginWrite3dmChunk(ON_BinaryArchive::AnonymousChunk, 1, 0));
  ASSERT_TRUE(l_out.WriteUuid(ON_UuidFromString("C355BF9D-764D-48e7-844A-4332ED7B8506")));
  ASSERT_TRUE(l_out.EndWrite3dmChunk());
  ASSERT_TRUE(l_out.WriteDouble(0.25));
  ASSERT_TRUE(l_out.EndWrite3dmChunk());
  const std::vector<unsigned char> l_record = l_out.bytes();

  pf::MemoryArchive l_in(l_record);
  int l_major = 0, l_minor = 0;
  ASSERT_TRUE(l_in.BeginRead3dmChunk(0x00020005u, &l_major, &l_minor));
  ON_UnknownUserData l_unknown;
  // Read runs while the outer chunk is open and takes its contents as raw bytes, the nested chunk
  // included, without interpreting them.
  ASSERT_TRUE(l_unknown.Read(l_in));
  EXPECT_TRUE(l_in.EndRead3dmChunk());
  // The outer chunk's own framing is not kept in the buffer, which is why the rewrite below opens
  // and closes that chunk itself.
  EXPECT_EQ(l_unknown.m_buffer.size(), l_record.size() - 20 - 4);
  EXPECT_TRUE(l_unknown.Archive());

  std::unique_ptr<ON_Object> l_copy(l_unknown.Duplicate());
  ON_UnknownUserData* l_again = ON_UnknownUserData::Cast(l_copy.get());
  ASSERT_NE(l_again, nullptr);
  EXPECT_TRUE(l_again->IsUnknownUserData());
  pf::MemoryArchive l_rewrite;
  ASSERT_TRUE(l_rewrite.BeginWrite3dmChunk(0x00020005u, 1, 0));
  // The duplicate does the writing, so the comparison below also proves that Duplicate carried the
  // bytes over.
  ASSERT_TRUE(l_again->Write(l_rewrite));
  ASSERT_TRUE(l_rewrite.EndWrite3dmChunk());
  EXPECT_EQ(l_rewrite.bytes(), l_record);
}
// Objects made in a scope of blocks live on their own: deleted in any order, inside the scope,
// after it, inside another; with their user data and with objects from the heap among them.
TEST(PfObjectBlocks, ObjectsOfBlocksAreDeletedOnTheirOwnInAnyOrder) {
  std::mt19937 l_random(20261216);
  std::vector<std::unique_ptr<ON_Object>> l_objects;
  // Gives the point's x and its user data the same number, so a later check can tell whether each
  // point still has its own data.
  auto l_make = [&](int p_value) {
    auto l_point = std::make_unique<ON_Point>(p_value, 0, 0);
    auto* l_data = new ProbeData;
    l_data->a_value = p_value;
    EXPECT_TRUE(l_point->AttachUserData(l_data));
    l_objects.push_back(std::move(l_point));
  };
  for (int l_i = 0; l_i < 100; ++l_i) l_make(l_i);  // from the heap
  {
    pf::ObjectBlocks l_blocks;
    for (int l_i = 100; l_i < 20000; ++l_i) l_make(l_i);          // several blocks
    l_objects.push_back(std::make_unique<ON_UnknownUserData>());  // unattached, another size
    {
      pf::ObjectBlocks l_inner;
      for (int l_i = 20000; l_i < 20100; ++l_i) l_make(l_i);
    }
    // Some deleted while the blocks are still being filled.
    for (std::size_t l_i = 150; l_i < l_objects.size(); l_i += 7) l_objects[l_i].reset();
  }
  // Both scopes have ended, so everything from here on works on objects that outlive the scope
  // they were made in.
  std::shuffle(l_objects.begin(), l_objects.end(), l_random);
  for (std::size_t l_i = 0; l_i < l_objects.size(); ++l_i) {
    if (!l_objects[l_i]) continue;
    // The cast gives null for the ON_UnknownUserData in the list, which has no point to check.
    if (auto* l_point = ON_Point::Cast(l_objects[l_i].get())) {
      auto* l_data = ProbeData::Cast(l_point->GetUserData(ON_UuidFromString(g_probeUuid)));
      ASSERT_NE(l_data, nullptr);
      EXPECT_EQ(l_data->a_value, static_cast<int>(l_point->point.x));
      // Half of the user data go before their owner.
      if (l_i % 2) delete l_data;
    }
  }
  {
    // Deleting inside a scope counts off at its end; a copy is made from that scope's blocks.
    pf::ObjectBlocks l_closing;
    std::unique_ptr<ON_Object> l_copy;
    for (auto& l_object : l_objects)
      if (l_object && !l_copy) l_copy.reset(l_object->Duplicate());
    // These objects were made under earlier scopes or on the heap, yet are deleted while l_closing
    // is active.
    for (std::size_t l_i = 0; l_i < l_objects.size() / 2; ++l_i) l_objects[l_i].reset();
    // Moves the copy out, so it outlives l_closing and is deleted by the clear below.
    l_objects.push_back(std::move(l_copy));
  }
  l_objects.clear();
}
}  // namespace
