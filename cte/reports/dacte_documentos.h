// cte/reports/dacte_documentos.h — what the A4 and A5 DACTE forms share: the documents of origin
// two to a row, the number an access key carries and the type texts of earlier documents; the
// weight column of a cargo quantity; the issuer's address lines; the line breaks of the
// observation texts; the receipt stubs' printed declarations; a band switched off; and the air
// and waterway data both forms print under the same control names.
#pragma once
#include <string>
#include <vector>

#include "cte/model/cte_classes.h"
#include "cte/reports/dacte_rl.h"
#include "dfe/dfe_util.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/report/report.h"
#include "platform/rtl/utf8_text.h"
#include "reports/common/formulario_rl.h"

namespace orvo::cte {

// The receiver's declaration on every receipt stub.
inline constexpr const char* kDeclaracaoRecebimento =
    "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE "
    "CONTRATO DE TRANSPORTE";
// The terms an air CT-e's stub prints under the declaration.
inline constexpr const char* kTextoCanhotoAereo =
    "O Transporte coberto por este conhecimento se rege pelo código Brasileiro de Aeronáutica (Lei 7.565 de "
    "19/12/1986), especificamente pelas regras relativas a responsabilidade Civil prevista nos artigos 193, 241, 244, "
    "262 e 264, de cujo teor o Expedidor / Remetente declara concordar e ter plena ciência. O Expedidor / Remetente "
    "aceita como corretas todas as especificações impressas, manuscritas, datilografadas ou carimbadas neste "
    "conhecimento, certificando que os artigos perigosos descritos pela regulamentação da I.C.A.O. foram devidamente "
    "informados e acondicionados para transporte Aéreo.";

// A band that does not apply to the CT-e: off, and no room taken.
inline void Desligar(report::Band& banda) {
  banda.Visible = false;
  banda.AutoSize = false;
  banda.AutoExpand = false;
  banda.Height = 0;
}

// Characters 26 to 34 of a key: the document's number.
inline std::string NumeroDaChave(const std::string& chave) { return chave.size() > 25 ? chave.substr(25, 9) : std::string(); }

inline std::string TipoDocumentoAnterior(TqzteTipoDocumentoAnterior tipo) {
  using T = TqzteTipoDocumentoAnterior;
  switch (tipo) {
    case T::daCTRC: return "CTRC";
    case T::daCTAC: return "CTAC";
    case T::daACT: return "ACT";
    case T::daNF7: return "NF M7";
    case T::daNF27: return "NF M27";
    case T::daCAN: return "CAN";
    case T::daCTMC: return "CTMC";
    case T::daATRE: return "ATRE";
    case T::daDTA: return "DTA";
    case T::daCAI: return "CAI";
    case T::daCCPI: return "CCPI";
    case T::daCA: return "CA";
    case T::daTIF: return "TIF";
    case T::daOutros: return "Outros";
    case T::daBL: break;
  }
  return "";
}

// Puts documents two to a row: an even running number opens a row on the left, the next one
// fills its right.
class ListaDeDocumentos {
 public:
  explicit ListaDeDocumentos(std::vector<TLinhaDocumentos>& linhas) : FLinhas(linhas) {}
  bool Direita() const { return FQuantidade % 2 == 1; }
  void Adicionar(const std::string& tipo, const std::string& cnpjcpf, const std::string& documento) {
    if (!Direita()) {
      FLinhas.push_back({tipo, cnpjcpf, documento, "", "", ""});
    } else {
      TLinhaDocumentos& l = FLinhas.back();
      l.TIPO_2 = tipo;
      l.CNPJCPF_2 = cnpjcpf;
      l.DOCUMENTO_2 = documento;
    }
    ++FQuantidade;
  }

 private:
  std::vector<TLinhaDocumentos>& FLinhas;
  int FQuantidade = 0;
};

// Each issuer's earlier documents in turn: its paper documents, then its electronic CT-e (the
// key read from chCTe from version 3.00 on).
inline void AdicionarDocumentosAnteriores(ListaDeDocumentos& lista, const TCTe& c) {
  const TDocAnt& ant = c.infCTeNorm.docAnt;
  for (int e = 0; e < ant.emiDocAnt.Count(); ++e) {
    const TEmiDocAntCollectionItem& emi = *ant.emiDocAnt[e];
    const std::string emitente = foundation::MascararCNPJouCPF(emi.CNPJCPF);
    for (int i = 0; i < emi.idDocAnt.Count(); ++i)
      for (int k = 0; k < emi.idDocAnt[i]->idDocAntPap.Count(); ++k) {
        const TIdDocAntPapCollectionItem& pap = *emi.idDocAnt[i]->idDocAntPap[k];
        lista.Adicionar(TipoDocumentoAnterior(pap.tpDoc), emitente, pap.serie + "-" + pap.nDoc);
      }
    for (int i = 0; i < emi.idDocAnt.Count(); ++i)
      for (int k = 0; k < emi.idDocAnt[i]->idDocAntEle.Count(); ++k) {
        const TIdDocAntEleCollectionItem& ele = *emi.idDocAnt[i]->idDocAntEle[k];
        lista.Adicionar("CT-E", dfe::FormatarChaveEmBlocos(c.infCTe.versao >= 3.00 ? ele.chCTe : ele.chave), "");
      }
  }
}

// The weight column a quantity in kilograms goes to by its measure's name: 0 gross weight, 1
// weight for the tax base, 2 any other (the measured weight).
inline int ColunaDoPeso(const std::string& tpMed) {
  const std::string medida = rtl::Utf8UpperCase(rtl::Trim(tpMed));
  if (medida == "PESO BRUTO") return 0;
  if (medida == "PESO BASE DE CALCULO" || medida == "PESO BC") return 1;
  return 2;
}

// The issuer's data under its name: street and number (none when the number is "0"), complement
// and district when given, post code with town and state, CNPJ, state registration and phone.
inline std::vector<std::string> LinhasDoEmitente(const TCTe& c) {
  const TEnderEmit& e = c.emit.enderEmit;
  std::vector<std::string> linhas{e.xLgr + (e.nro == "0" ? std::string() : ", " + e.nro)};
  if (!e.xCpl.empty()) linhas.push_back(e.xCpl);
  if (!e.xBairro.empty()) linhas.push_back(e.xBairro);
  linhas.push_back("CEP: " + foundation::MascararCEPNumerico(e.CEP) + " - " + e.xMun + " - " + e.UF);
  linhas.push_back("CNPJ: " + foundation::MascararCNPJ(c.emit.CNPJ));
  linhas.push_back("INSCRIÇÃO ESTADUAL: " + c.emit.IE);
  linhas.push_back("TELEFONE: " + foundation::MascararTelefone(e.fone));
  return linhas;
}

// "&lt;BR&gt;" in any letter case becomes a line break.
inline std::string QuebrasBR(const std::string& texto) {
  return foundation::SubstituirTextoRapido(texto, "&lt;BR&gt;", "\r\n", true, true);
}

// The memo's text with the printer's line-break character (and CR LF) as line breaks.
inline std::string ComQuebras(const std::string& texto, const std::string& quebra) {
  std::string r = quebra.empty() ? texto : foundation::SubstituirTextoRapido(texto, quebra, "\n");
  return foundation::SubstituirTextoRapido(r, "\r\n", "\n");
}

// The air data of the CT-e into the air band's labels: features, operational number, tariff,
// airway bill number (ten digits), pick-up and issuing agent (the current account is each form's).
inline void PreencherModalAereo(const reports::BandasDoFormulario& bandas, const TCTe& c) {
  const TAereo& aereo = c.infCTeNorm.aereo;
  bandas.L("rllCaracAdServico").Caption = c.compl_.xCaracSer;
  bandas.L("rllCaracAdTransporte").Caption = c.compl_.xCaracAd;
  bandas.L("rllNumOperacional").Caption = aereo.nOCA;
  bandas.L("rllClasse").Caption = aereo.tarifa.CL;
  bandas.L("rllCodigoTarifa").Caption = aereo.tarifa.cTar;
  bandas.L("rllValorTarifa").Caption = foundation::FormatarNumeroBrasil(aereo.tarifa.vTar.ToDouble(), ",0.00");
  bandas.L("rllTrecho").Caption = "";
  bandas.L("rllMinuta").Caption = foundation::FormatarNumeroBrasil(aereo.nMinu, "0000000000");
  bandas.L("rllRetira").Caption = c.ide.retira == TqzteRetira::rtSim ? "SIM" : "NÃO";
  bandas.L("rllDadosRetira").Caption = c.ide.xDetRetira;
  bandas.L("rllLojaAgenteEmissor").Caption = aereo.xLAgEmi;
}

// The waterway data into the waterway band's labels: ports, ship, the merchant-marine tax's base
// and value, navigation type and direction; no container identification.
inline void PreencherModalAquaviario(const reports::BandasDoFormulario& bandas, const TAquav& aquav) {
  bandas.L("rllPortoEmbarque").Caption = aquav.prtEmb;
  bandas.L("rllPortoDestino").Caption = aquav.prtDest;
  bandas.L("rllIndNavioRebocador").Caption = aquav.xNavio;
  bandas.L("rllBCAFRMM").Caption = foundation::FormatarNumeroBrasil(aquav.vPrest.ToDouble(), ",0.00");
  bandas.L("rllValorAFRMM").Caption = foundation::FormatarNumeroBrasil(aquav.vAFRMM.ToDouble(), ",0.00");
  bandas.L("rllTipoNav").Caption = aquav.tpNav == TTipoNavegacao::tnInterior ? "INTERIOR" : "CABOTAGEM";
  static const char* const kDirecoes[] = {"NORTE", "LESTE", "SUL", "OESTE"};
  bandas.L("rllDirecao").Caption = kDirecoes[static_cast<int>(aquav.direc)];
  bandas.L("rllIndConteiners").Caption = "";
}

}  // namespace orvo::cte
