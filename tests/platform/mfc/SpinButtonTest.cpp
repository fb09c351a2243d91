// CSpinButtonCtrl: the wrapper's argument order and signed positions over the up-down control, and a spin
// bound by DDX_Control in a dialog.
#include <gtest/gtest.h>

#include "platform/mfc/AfxCmn.h"

namespace {

class SpinButtonTest : public testing::Test {
 protected:
  void SetUp() override { ui::ResetForTests(); }
  void TearDown() override {
    EXPECT_TRUE(ui::TakeModalFailures().empty());
    ui::ResetForTests();
  }
};

class CSpinDialog : public CDialog {
 public:
  CSpinDialog() : CDialog(900u) {}
  CSpinButtonCtrl m_spin;
  int m_height = 2;
  int m_lower = 0, m_upper = 0;
  CString m_buddyText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, 1003, m_spin);
    DDX_Text(pDX, 1001, m_height);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_spin.SetRange(0, 32);
    m_spin.GetRange(m_lower, m_upper);
    return TRUE;
  }
};

TEST_F(SpinButtonTest, WrapperKeepsLowerBeforeUpperAndSignedPositions) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 16, 20), &parent, 5));
  int lo = 0, hi = 0;
  spin.GetRange(lo, hi);
  EXPECT_EQ(lo, 100);  // the control's default: 100 down to 0
  EXPECT_EQ(hi, 0);
  spin.SetRange(-10, 10);
  spin.GetRange(lo, hi);
  EXPECT_EQ(lo, -10);
  EXPECT_EQ(hi, 10);
  EXPECT_EQ(spin.SetPos(-7), 0);
  EXPECT_EQ(spin.GetPos(), -7);  // signed, not the low word as an unsigned number
  spin.SetRange32(-100000, 100000);
  spin.SetPos32(-90000);
  EXPECT_EQ(spin.GetPos32(), -90000);
  spin.GetRange32(lo, hi);
  EXPECT_EQ(lo, -100000);
  EXPECT_EQ(hi, 100000);
}

TEST_F(SpinButtonTest, DialogBindsTheSpinToItsBuddy) {
  ui::ResourceSet set;
  std::string err;
  ASSERT_TRUE(ui::ParseResourceScript(R"(
900 DIALOGEX 0, 0, 120, 50
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Höhe"
FONT 8, "MS Sans Serif"
BEGIN
    EDITTEXT        1001,10,10,40,12,ES_AUTOHSCROLL
    CONTROL         "",1003,"msctls_updown32",UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS,50,10,11,12
    DEFPUSHBUTTON   "OK",IDOK,10,30,50,14
END
)",
                                      set, err))
      << err;
  ui::RegisterResourceSet(set);
  CSpinDialog dlg;
  const ui::ModalStep up = [](HWND d) {
    HWND s = GetDlgItem(d, 1003);
    RECT c;
    GetClientRect(s, &c);
    ui::Click(s, c.right / 2, c.bottom / 4);
  };
  ui::PushModalScript(ui::ModalScript().Do(up).Do(up).Click(IDOK));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_lower, 0);
  EXPECT_EQ(dlg.m_upper, 32);
  EXPECT_EQ(dlg.m_height, 4);  // the steps went on from the value the dialog showed, not from the control's 0
}

}  // namespace
