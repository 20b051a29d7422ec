// nfe/xml/nfe_xml_writer.cpp — the frame of the NF-e writer: the access key and Id, the
// document root (NFe or nfeProc), infNFe and the order of its groups, the NFC-e supplement,
// the signature, and the helpers the group writers share.
#include "nfe/xml/nfe_xml_writer.h"

#include "dfe/dfe_util.h"
#include "dfe/exceptions.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfe/xml/nfe_xml_writer_icms.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
constexpr std::string_view kMsgOcorrencias = "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr std::string_view kMsgOcorrenciasMinimo = "Número de ocorrências menor que o mínimo permitido - Mínimo 1";

}  // namespace

TNFeXmlWriter::TNFeXmlWriter(TNFe& AOwner) : FNFe(AOwner) { Opcoes(); }

TNFeXmlWriter::~TNFeXmlWriter() = default;

std::unique_ptr<dfe::TOrvoXmlWriterOptions> TNFeXmlWriter::CriarOpcoes() {
  return std::make_unique<TNFeXmlWriterOptions>();
}

TNFeXmlWriterOptions& TNFeXmlWriter::Opcoes() {
  return static_cast<TNFeXmlWriterOptions&>(dfe::TOrvoXmlWriter::Opcoes());
}

std::string TNFeXmlWriter::ObterNomeArquivo() {
  return foundation::FiltrarDigitos(FNFe.infNFe.ID) + "-nfe.xml";
}

std::string TNFeXmlWriter::TextoVersao() const {
  return foundation::FloatParaTextoComSeparador(Versao(), U'.', "#0.00");
}

bool TNFeXmlWriter::GerarXml() {
  FpGerarGrupoIBSCBSTot = false;
  ListaDeAlertas.Clear();
  FpUsar_tcDe4 = Versao() >= 3.10;
  FormatoValor4ou2 = FpUsar_tcDe4 ? tcDe4 : tcDe2;
  FormatoValor10ou4 = Versao() >= 2.00 ? tcDe10 : tcDe4;

  TIde& ide = FNFe.Ide;
  std::string emitente = FNFe.Emit.CNPJCPF;
  if (!FNFe.Avulsa.CNPJ.empty()) emitente = FNFe.Avulsa.CNPJ;
  const int tpEmis = detail::TextoParaInteiroOuZero(dfe::TipoEmissaoParaCodigo(ide.tpEmis));
  FpChaveNFe = dfe::MontarChaveDeAcesso(ide.cUF, ide.dEmi, emitente, ide.serie, ide.nNF, tpEmis, ide.cNF, ide.modelo);
  FNFe.infNFe.ID = "NFe" + FpChaveNFe;
  ide.cDV = dfe::DigitoDaChave(FpChaveNFe);
  ide.cNF = dfe::CodigoNumericoDaChave(FpChaveNFe);

  MarcarGrupoAssinado(nullptr, nullptr);
  Document().Clear();
  TNode nfe = NovoElemento("NFe", kNamespaceNFe);
  dfe::TOrvoXmlNode* nfeNode = nfe.get();
  const bool processada = !FNFe.procNFe.nProt.empty();
  if (processada) {
    TNode proc = NovoElemento("nfeProc", kNamespaceNFe);
    proc->SetAttribute("versao", TextoVersao());
    proc->AppendChild(std::move(nfe));
    Document().SetRoot(std::move(proc));
  } else {
    Document().SetRoot(std::move(nfe));
  }

  MarcarGrupoAssinado(nfeNode, nfeNode->AppendChild(GerarInfNFe()));
  GerarGruposAposOAssinado(*nfeNode);
  return true;
}

bool TNFeXmlWriter::DocumentoProcessado() const { return !FNFe.procNFe.nProt.empty(); }

void TNFeXmlWriter::GerarGruposAposOAssinado(dfe::TOrvoXmlNode& NFeNode) {
  GerarInfNFeSupl(NFeNode);
  if (dfe::GerarGrupoAssinatura(Opcoes().GerarTagAssinatura, FNFe.signature)) {
    FNFe.signature.URI = "#NFe" + foundation::FiltrarDigitos(FNFe.infNFe.ID);
    NFeNode.AppendChild(MontarAssinatura(FNFe.signature));
  }
  if (DocumentoProcessado()) Document().Root()->AppendChild(GerarProtNFe());
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarInfNFe() {
  TNode infNFe = NovoElemento("infNFe");
  infNFe->SetAttribute("Id", FNFe.infNFe.ID);
  infNFe->SetAttribute("versao", TextoVersao());

  const int modelo = FNFe.Ide.modelo;
  infNFe->AnexarFilho(GerarIde());
  infNFe->AnexarFilho(GerarEmit());
  infNFe->AnexarFilho(GerarAvulsa());
  const TDest& dest = FNFe.Dest;
  if (!dest.CNPJCPF.empty() || !dest.idEstrangeiro.empty() || dest.EnderDest.UF == "EX" || modelo != 65) {
    infNFe->AnexarFilho(GerarDest());
  }
  infNFe->AnexarFilho(GerarRetirada());
  infNFe->AnexarFilho(GerarEntrega());
  Anexar(*infNFe, GerarAutXML());
  Anexar(*infNFe, GerarDet());
  infNFe->AnexarFilho(GerarTotal());
  infNFe->AnexarFilho(GerarTransp());
  infNFe->AnexarFilho(GerarCobr());
  if (Versao() >= 4.00 || (Versao() >= 3.00 && modelo != 55)) {
    TNFeXmlNodes pag;
    GerarPag(pag);
    Anexar(*infNFe, std::move(pag));
  }
  infNFe->AnexarFilho(GerarInfIntermed());
  infNFe->AnexarFilho(GerarInfAdic());
  infNFe->AnexarFilho(GerarExporta());
  infNFe->AnexarFilho(GerarCompra());
  infNFe->AnexarFilho(GerarCana());
  if (Versao() >= 4.00) infNFe->AnexarFilho(GerarInfRespTec());
  infNFe->AnexarFilho(GerarAgropecuario());
  if (Versao() >= 4.00) infNFe->AnexarFilho(GerarInfPAA());
  return infNFe;
}

void TNFeXmlWriter::GerarInfNFeSupl(dfe::TOrvoXmlNode& NFeNode) {
  const TinfNFeSupl& supl = FNFe.infNFeSupl;
  if (supl.qrCode.empty()) return;
  // The older QR-code text carries "&" between its parameters: kept as a CDATA section.
  std::string qrCode = supl.qrCode;
  if (qrCode.find("?p=") == std::string::npos) qrCode = "<![CDATA[" + qrCode + "]]>";
  dfe::TOrvoXmlNode* infNFeSupl = NFeNode.AddChild("infNFeSupl");
  infNFeSupl->AnexarFilho(GerarCampo(tcStr, "ZX02", "qrCode", 60, 1000, 1, qrCode,
                                     "Texto com o QR-Code impresso no DANFE NFC-e.", false));
  if (Versao() >= 4.00) {
    infNFeSupl->AnexarFilho(GerarCampo(tcStr, "ZX03", "urlChave", 21, 85, 1, supl.urlChave,
                                       "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e", false));
  }
}

// ---- Shared helpers ------------------------------------------------------------------

void TNFeXmlWriter::AlertarOcorrencias(int quantidade, int maximo, const char* ID, const char* TAG,
                                       const char* Descricao) {
  if (quantidade <= maximo) return;
  RegistrarAlerta(ID, TAG, Descricao, std::string(kMsgOcorrencias) + std::to_string(maximo));
}

void TNFeXmlWriter::AlertarNenhumaOcorrencia(int quantidade, const char* ID, const char* TAG, const char* Descricao) {
  if (quantidade > 0) return;
  RegistrarAlerta(ID, TAG, Descricao, std::string(kMsgOcorrenciasMinimo));
}

void TNFeXmlWriter::Anexar(dfe::TOrvoXmlNode& pai, TNFeXmlNodes&& filhos) {
  for (auto& filho : filhos) pai.AnexarFilho(std::move(filho));
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarPercentual(const char* ID, const char* TAG, double valor,
                                                    const char* Descricao, int16_t ocorrencias) {
  return GerarCampo(FormatoValor4ou2, ID, TAG, 1, FpUsar_tcDe4 ? 7 : 5, ocorrencias, valor, Descricao);
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarPercentual(const char* ID, const char* TAG, Currency valor,
                                                    const char* Descricao, int16_t ocorrencias) {
  return GerarPercentual(ID, TAG, valor.ToDouble(), Descricao, ocorrencias);
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarICMS(int item) {
  return TNFeXmlWriterICMS(*this, FNFe, Opcoes(), FormatoAliq4ou2).GerarICMS(item);
}

std::string TNFeXmlWriter::DataHoraComFuso(TDateTime dataHora, const std::string& fuso) const {
  if (!fuso.empty()) return foundation::DataHoraIsoComSufixo(fuso, dataHora);
  return foundation::DataHoraComFusoDaUFCodigo(FNFe.Ide.cUF, dataHora);
}

// ---- Address normalisation -------------------------------------------------------------

TNFeXmlWriter::TMunicipioUF TNFeXmlWriter::AjustarMunicipioUF(int cMun, const std::string& xMun,
                                                              const std::string& UF, int cPais) {
  TMunicipioUF r{cMun, xMun, UF};
  if (cPais != 0 && cPais != 1058) r = {9999999, "EXTERIOR", "EX"};
  if (!Opcoes().NormatizarMunicipios) return r;

  // The shared municipality table: read once, not once per document.
  const std::string pasta = rtl::Trim(Opcoes().PathArquivoMunicipios);
  if (r.cMun == 0 && r.xMun != "EXTERIOR") {
    try {
      r.cMun = dfe::CodigoIBGEPorCidadeUF(rtl::Trim(r.xMun), rtl::Trim(r.UF), pasta);
    } catch (const std::exception&) {
      r.cMun = 0;  // a table that cannot be read finds nothing
    }
  } else if (r.xMun.empty() && r.cMun != 9999999) {
    r.xMun = dfe::CidadeEUFPorCodigoIBGE(r.cMun, r.UF, pasta, true);
  }
  return r;
}

}  // namespace orvo::nfe
