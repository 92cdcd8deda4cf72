import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Profile

// The profile tab: names, user name, e-mail, the locked phone, the birth date through the date
// picker, the gender and the bio, two to a row. Every value lives in `form`, which decides the
// errors, whether anything changed and whether it may be saved.
Flickable {
    id: root

    required property ProfileFormState form
    // CalendarDates.CalendarSystem of the settings.
    property int calendarSystem: CalendarDates.Shamsi

    readonly property real columnWidth: (width - 12) / 2
    readonly property string birthDateText: {
        // Recomputed when the date, the language or the calendar changes.
        void (form.birthDateValue);
        return form.birthDateText(calendarSystem, I18n.language);
    }

    function pickBirthDate() {
        const now = new Date();
        const current = root.form.birthDateValue;
        const initial = current ? current : new Date(2000, 0, 1);
        AppPickers.showAppDatePicker(root, initial, new Date(now.getFullYear() - 100, 0, 1), now, undefined, undefined, root.calendarSystem, picked => {
                if (picked)
                    root.form.birthDateValue = picked;
            });
    }

    objectName: "userProfileForm"
    contentHeight: fields.implicitHeight + 8
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    // The fields' icons read the form from their delegates.
    // qmllint disable unqualified
    Column {
        id: fields
        width: root.width
        spacing: 12
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        Row {
            spacing: 12
            AppTextField {
                id: firstName
                objectName: "firstNameField"
                width: root.columnWidth
                label: qsTrId("user_profile.profile_tab.first_name_label")
                hint: qsTrId("user_profile.profile_tab.first_name_hint")
                initialValue: root.form.firstName
                errorText: root.form.firstNameError !== "" ? qsTrId(root.form.firstNameError) : ""
                prefix: Component {
                    AppIcon {
                        asset: "assets/icons/common/user_outline.svg"
                        size: 16
                        color: root.form.firstNameError !== "" ? AppColors.error : AppColors.text60
                    }
                }
                onEdited: text => root.form.firstName = text
                onSubmitted: lastName.forceEditorFocus()
            }
            AppTextField {
                id: lastName
                objectName: "lastNameField"
                width: root.columnWidth
                label: qsTrId("user_profile.profile_tab.last_name_label")
                hint: qsTrId("user_profile.profile_tab.last_name_hint")
                initialValue: root.form.lastName
                errorText: root.form.lastNameError !== "" ? qsTrId(root.form.lastNameError) : ""
                prefix: Component {
                    AppIcon {
                        asset: "assets/icons/common/id_badge_outline.svg"
                        size: 16
                        color: root.form.lastNameError !== "" ? AppColors.error : AppColors.text60
                    }
                }
                onEdited: text => root.form.lastName = text
                onSubmitted: username.forceEditorFocus()
            }
        }
        Row {
            spacing: 12
            AppTextField {
                id: username
                objectName: "usernameField"
                width: root.columnWidth
                label: qsTrId("user_profile.profile_tab.username_label")
                hint: qsTrId("user_profile.profile_tab.username_hint")
                initialValue: root.form.username
                textDirection: Qt.LeftToRight
                errorText: root.form.usernameError !== "" ? qsTrId(root.form.usernameError) : ""
                prefix: Component {
                    AppIcon {
                        asset: "assets/icons/common/mention_outline.svg"
                        size: 16
                        color: root.form.usernameError !== "" ? AppColors.error : AppColors.text60
                    }
                }
                onEdited: text => root.form.username = text
                onSubmitted: email.forceEditorFocus()
            }
            AppTextField {
                id: email
                objectName: "emailField"
                width: root.columnWidth
                label: qsTrId("user_profile.profile_tab.email_label")
                hint: qsTrId("user_profile.profile_tab.email_hint")
                initialValue: root.form.email
                textDirection: Qt.LeftToRight
                errorText: root.form.emailError !== "" ? qsTrId(root.form.emailError) : ""
                prefix: Component {
                    AppIcon {
                        asset: "assets/icons/modules/message_outline.svg"
                        size: 16
                        color: root.form.emailError !== "" ? AppColors.error : AppColors.text60
                    }
                }
                onEdited: text => root.form.email = text
            }
        }
        Row {
            spacing: 12
            AppTextField {
                objectName: "phoneField"
                width: root.columnWidth
                enabled: false
                label: qsTrId("user_profile.profile_tab.phone_label")
                hint: qsTrId("user_profile.profile_tab.phone_hint")
                tooltip: qsTrId("user_profile.profile_tab.phone_disabled_tooltip")
                initialValue: LocaleDigits.localDigits(root.form.phone, I18n.language)
                textDirection: Qt.LeftToRight
                prefix: Component {
                    AppIcon {
                        asset: "assets/icons/common/call_phone_outline.svg"
                        size: 16
                        color: AppColors.text60
                    }
                }
                suffix: Component {
                    AppIcon {
                        asset: "assets/icons/common/lock_bold.svg"
                        size: 14
                        color: AppColors.text60
                    }
                }
            }
            AppTextField {
                objectName: "birthDateField"
                width: root.columnWidth
                readOnly: true
                label: qsTrId("user_profile.profile_tab.birth_date_label")
                hint: qsTrId("user_profile.profile_tab.birth_date_hint")
                initialValue: root.birthDateText
                tapAction: () => root.pickBirthDate()
                prefix: Component {
                    AppIcon {
                        asset: "assets/icons/common/calendar_outline.svg"
                        size: 16
                        color: AppColors.text60
                    }
                }
            }
        }
        Column {
            width: parent.width
            spacing: 6
            Row {
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    asset: root.form.gender === "female" ? "assets/icons/common/female_outline.svg" : root.form.gender === "male" ? "assets/icons/common/male_outline.svg" : "assets/icons/common/man_woman_outline.svg"
                    size: 14
                    color: AppColors.text60
                }
                AppText {
                    text: qsTrId("user_profile.profile_tab.gender_label")
                    fontSize: 12
                    weight: 600
                }
            }
            AppSegmentedControl {
                objectName: "genderSwitch"
                value: root.form.gender
                changedAction: value => root.form.gender = value
                options: root.form.offersUndefinedGender ? [undefinedOption, maleOption, femaleOption] : [maleOption, femaleOption]
            }
        }
        AppTextField {
            objectName: "bioField"
            width: parent.width
            label: qsTrId("user_profile.profile_tab.bio_label")
            hint: qsTrId("user_profile.profile_tab.bio_hint")
            initialValue: root.form.bio
            maxLines: 2
            minLines: 2
            prefix: Component {
                AppIcon {
                    asset: "assets/icons/common/pen_outline.svg"
                    size: 16
                    color: AppColors.text60
                }
            }
            onEdited: text => root.form.bio = text
        }
    }

    // qmllint enable unqualified
    AppSegmentOption {
        id: undefinedOption
        value: ""
        label: qsTrId("user_profile.profile_tab.gender_undefined")
    }
    AppSegmentOption {
        id: maleOption
        value: "male"
        label: qsTrId("user_profile.profile_tab.gender_male")
        icon: Component {
            AppIcon {
                property color contentColor: AppColors.text
                property bool selected: false
                asset: "assets/icons/common/male_outline.svg"
                size: 14
                color: contentColor
            }
        }
    }
    AppSegmentOption {
        id: femaleOption
        value: "female"
        label: qsTrId("user_profile.profile_tab.gender_female")
        icon: Component {
            AppIcon {
                property color contentColor: AppColors.text
                property bool selected: false
                asset: "assets/icons/common/female_outline.svg"
                size: 14
                color: contentColor
            }
        }
    }
}
