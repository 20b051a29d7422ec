#include "sat/qzd_cfe_canc_r.h"

#include "dfe/xml/campos_do_leitor.h"
#include "foundation/util_strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::sat {

namespace {

using enum dfe::TOrvoTipoCampo;
using dfe::TLeitor;
using rtl::Currency;

std::string Texto(TLeitor& l, std::string_view tag) { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
int32_t Inteiro(TLeitor& l, std::string_view tag) { return dfe::InteiroDoLeitor(l, tag); }
// A date or time that is not one (letters, a month 13, an hour 25) stops the reading naming it.
rtl::TDateTime Data(TLeitor& l, dfe::TOrvoTipoCampo tipo, std::string_view tag) { return dfe::DataDoLeitor(l, tipo, tag); }

}  // namespace

bool TCFeCancR::LerXml() {
  TCFeCanc& canc = FCFeCanc;
  canc.Clear();

  if (!Leitor.rExtrai(1, "infCFe").empty()) {
    canc::TInfCFe& inf = canc.infCFe;
    inf.ID = foundation::SubstituirTextoRapido(rtl::Utf8UpperCase(rtl::VarToStr(Leitor.rAtributo("Id"))), "CFE", "");
    inf.versao = Currency(dfe::DecimalDoAtributoDoLeitor(Leitor, "versao", 0));
    inf.chCanc = rtl::VarToStr(Leitor.rAtributo("chCanc"));
    // The first date and time of infCFe: its own, which stand before those of ide.
    inf.SetdEmi(Data(Leitor, tcDatCFe, "dEmi"));
    inf.SethEmi(Data(Leitor, tcHorCFe, "hEmi"));
  }

  if (!Leitor.rExtrai(1, "ide").empty()) {
    canc::Tide& ide = canc.ide;
    ide.cUF = Inteiro(Leitor, "cUF");
    ide.cNF = Inteiro(Leitor, "cNF");
    ide.modelo = Inteiro(Leitor, "mod");
    ide.nserieSAT = Inteiro(Leitor, "nserieSAT");
    ide.nCFe = Inteiro(Leitor, "nCFe");
    ide.SetdEmi(Data(Leitor, tcDatCFe, "dEmi"));
    ide.SethEmi(Data(Leitor, tcHorCFe, "hEmi"));
    ide.cDV = Inteiro(Leitor, "cDV");
    ide.CNPJ = Texto(Leitor, "CNPJ");
    ide.signAC = Texto(Leitor, "signAC");
    ide.assinaturaQRCODE = Texto(Leitor, "assinaturaQRCODE");
    ide.numeroCaixa = Inteiro(Leitor, "numeroCaixa");
  }

  if (!Leitor.rExtrai(1, "emit").empty()) {
    canc::TEmit& emit = canc.Emit;
    emit.CNPJ = Leitor.rCampoCNPJCPF();
    emit.xNome = Texto(Leitor, "xNome");
    emit.xFant = Texto(Leitor, "xFant");
    emit.IE = Texto(Leitor, "IE");
    emit.IM = Texto(Leitor, "IM");
    if (!Leitor.rExtrai(2, "enderEmit").empty()) {
      canc::TenderEmit& e = emit.EnderEmit;
      e.xLgr = Texto(Leitor, "xLgr");
      e.nro = Texto(Leitor, "nro");
      e.xCpl = Texto(Leitor, "xCpl");
      e.xBairro = Texto(Leitor, "xBairro");
      e.xMun = Texto(Leitor, "xMun");
      e.CEP = Inteiro(Leitor, "CEP");
    }
  }

  if (!Leitor.rExtrai(1, "dest").empty()) canc.Dest.CNPJCPF = Leitor.rCampoCNPJCPF();
  if (!Leitor.rExtrai(1, "total").empty()) canc.Total.vCFe = Currency(dfe::DecimalXmlDoLeitor(Leitor, tcDe2, "vCFe"));

  if (!Leitor.rExtrai(1, "infAdic").empty()) {
    for (int i = 1; !Leitor.rExtrai(2, "obsFisco", "", i).empty(); ++i) {
      canc::TobsFiscoCollectionItem* obs = canc.InfAdic.obsFisco.New();
      obs->xCampo = rtl::VarToStr(Leitor.rAtributo("xCampo"));
      obs->xTexto = Texto(Leitor, "xTexto");
    }
  }

  Leitor.Grupo = Leitor.Arquivo;
  canc.signature.URI = rtl::VarToStr(Leitor.rAtributo("Reference URI"));
  canc.signature.DigestValue = Texto(Leitor, "DigestValue");
  canc.signature.SignatureValue = Texto(Leitor, "SignatureValue");
  canc.signature.X509Certificate = Texto(Leitor, "X509Certificate");
  canc.signature.LerAlgoritmos(Leitor);
  return true;
}

}  // namespace orvo::sat
