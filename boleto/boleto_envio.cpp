// boleto/boleto_envio.cpp — the slip component's printing, files and e-mail, through its print
// and e-mail components.
#include <filesystem>

#include "boleto/boleto.h"
#include "foundation/net/mail.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

// Sets the print component's individual index for one call.
class IndiceDaChamada {
 public:
  IndiceDaChamada(TOrvoBoletoImpressao& fc, int indice) : fc_(fc), antes_(fc.IndiceIndividual()) {
    fc.SetIndiceIndividual(indice);
  }
  ~IndiceDaChamada() { fc_.SetIndiceIndividual(antes_); }
  IndiceDaChamada(const IndiceDaChamada&) = delete;
  IndiceDaChamada& operator=(const IndiceDaChamada&) = delete;

 private:
  TOrvoBoletoImpressao& fc_;
  int antes_;
};

}  // namespace

TOrvoBoletoImpressao& TOrvoBoleto::Impressao() {
  if (FOrvoBoletoFC == nullptr) throw EOrvoBoleto("Nenhum componente \"OrvoBoletoFC\" associado");
  return *FOrvoBoletoFC;
}

void TOrvoBoleto::Imprimir() { Imprimir(nullptr); }

void TOrvoBoleto::Imprimir(std::string* AStream) {
  TOrvoBoletoImpressao& fc = Impressao();
  if (Banco().Numero() == 0) throw EOrvoBoleto("Banco não definido, impossivel listar boleto");
  ChecarDadosObrigatorios();
  if (AStream != nullptr)
    fc.Imprimir(AStream);
  else
    fc.Imprimir();
}

void TOrvoBoleto::Imprimir(int AIndice) { Imprimir(AIndice, nullptr); }

void TOrvoBoleto::Imprimir(int AIndice, std::string* AStream) {
  IndiceDaChamada indice(Impressao(), AIndice);
  Imprimir(AStream);
}

std::string TOrvoBoleto::GerarPDF() {
  TOrvoBoletoImpressao& fc = Impressao();
  ChecarDadosObrigatorios();
  return fc.GerarPDF();
}

std::string TOrvoBoleto::GerarPDF(int AIndex) {
  TOrvoBoletoImpressao& fc = Impressao();
  ChecarDadosObrigatorios();
  return fc.GerarPDF(AIndex);
}

void TOrvoBoleto::GerarPDF(std::string& AStream) {
  TOrvoBoletoImpressao& fc = Impressao();
  ChecarDadosObrigatorios();
  fc.GerarPDF(AStream);
}

void TOrvoBoleto::GerarPDF(int AIndex, std::string& AStream) {
  TOrvoBoletoImpressao& fc = Impressao();
  ChecarDadosObrigatorios();
  fc.GerarPDF(AIndex, AStream);
}

std::string TOrvoBoleto::GerarHTML() {
  TOrvoBoletoImpressao& fc = Impressao();
  ChecarDadosObrigatorios();
  return fc.GerarHTML();
}

std::string TOrvoBoleto::GerarJPG() {
  TOrvoBoletoImpressao& fc = Impressao();
  ChecarDadosObrigatorios();
  return fc.GerarJPG();
}

void TOrvoBoleto::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                              bool EnviaPDF, const rtl::TStringList* sCC, const rtl::TStringList* Anexos,
                              const rtl::TStringList* AReplyTo, const rtl::TStringList* sBCC) {
  if (FMAIL == nullptr) throw EOrvoBoleto("Componente OrvoMail não associado");
  foundation::TOrvoMail& mail = *FMAIL;
  mail.Clear();
  rtl::TStringList para;
  foundation::DividirComAspas(sPara, para, U'"', sPara.find(';') != std::string::npos ? U';' : U',');
  for (int i = 0; i < para.Count(); ++i)
    if (!rtl::Trim(para[i]).empty()) mail.AddAddress(rtl::Trim(para[i]));
  mail.Subject = sAssunto;
  if (sMensagem != nullptr) {
    if (mail.IsHTML) mail.Body().SetText(sMensagem->Text());
    mail.AltBody().SetText(foundation::TextoSemTags(sMensagem->Text()));
  }
  mail.ClearAttachments();
  const std::string anexo = EnviaPDF ? GerarPDF() : GerarHTML();
  mail.AddAttachment(anexo, std::filesystem::path(anexo).filename().string(), foundation::adInline);
  auto cada = [](const rtl::TStringList* lista, auto&& fazer) {
    if (lista != nullptr)
      for (int i = 0; i < lista->Count(); ++i) fazer((*lista)[i]);
  };
  cada(sCC, [&](const std::string& e) { mail.AddCC(e); });
  cada(Anexos, [&](const std::string& a) {
    mail.AddAttachment(a, std::filesystem::path(a).filename().string(), foundation::adInline);
  });
  cada(sBCC, [&](const std::string& e) { mail.AddBCC(e); });
  cada(AReplyTo, [&](const std::string& e) { mail.AddReplyTo(e); });
  mail.Send();
}

}  // namespace orvo::boleto
