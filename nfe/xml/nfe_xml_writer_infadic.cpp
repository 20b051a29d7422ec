// nfe/xml/nfe_xml_writer_infadic.cpp — the closing groups of the NF-e writer: additional
// information, intermediary, export, public purchase, sugar cane, the technical responsible
// with its security-code hash, the authorisation protocol of a processed document, and the
// government purchase and advance-payment groups at the end of ide.
#include "dfe/dfe_conversao.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kConteudoInvalido = dfe::kMsgConteudoInvalido;
constexpr const char* kDescricaoUFEmbarque = "Sigla da UF onde ocorrerá o embarque dos produtos";

bool Preenchido(const std::string& texto) { return !rtl::Trim(texto).empty(); }

}  // namespace

TNFeXmlWriter::TNode TNFeXmlWriter::GerarInfAdic() {
  const TInfAdic& i = FNFe.InfAdic;
  if (!Preenchido(i.infAdFisco) && !Preenchido(i.infCpl) && i.obsCont.Count() == 0 && i.obsFisco.Count() == 0 &&
      i.procRef.Count() == 0) {
    return nullptr;
  }
  TNode no = NovoElemento("infAdic");
  no->AnexarFilho(GerarCampo(tcStr, "Z02", "infAdFisco", 1, 2000, 0, i.infAdFisco,
                             "Informações adicionais de interesse do Fisco"));
  no->AnexarFilho(GerarCampo(tcStr, "Z03", "infCpl", 1, 5000, 0, i.infCpl,
                             "Informações complementares de interesse do Contribuinte"));
  Anexar(*no, GerarObservacoes(i.obsCont, "obsCont", "Z04", "ZO5", "Z06", "Observações de interesse do Contribuite"));
  Anexar(*no, GerarObservacoes(i.obsFisco, "obsFisco", "Z07", "ZO8", "Z09", "Observações de interesse do Fisco"));
  Anexar(*no, GerarProcRef());
  return no;
}

// obsCont and obsFisco: the field name as an attribute and the text as the element's field.
template <class TLista>
TNFeXmlNodes TNFeXmlWriter::GerarObservacoes(const TLista& lista, const char* nome, const char* idLista,
                                             const char* idCampo, const char* idTexto,
                                             const char* descricaoLista) {
  AlertarOcorrencias(lista.Count(), 10, idLista, nome, descricaoLista);
  TNFeXmlNodes nos;
  for (const auto* obs : lista) {
    TNode no = NovoElemento(nome);
    no->SetAttribute("xCampo", obs->xCampo);
    const std::string campo = rtl::Trim(obs->xCampo);
    if (rtl::Utf8Length(campo) > 20) {
      RegistrarAlerta(idCampo, "xCampo", "Identificação do Campo", dfe::kMsgTamanhoMaior);
    }
    if (campo.empty()) RegistrarAlerta(idCampo, "xCampo", "Identificação do Campo", dfe::kMsgNenhumValor);
    no->AnexarFilho(GerarCampo(tcStr, idTexto, "xTexto", 1, 60, 1, obs->xTexto, "Conteúdo do Campo"));
    nos.push_back(std::move(no));
  }
  return nos;
}

TNFeXmlNodes TNFeXmlWriter::GerarProcRef() {
  const TprocRefCollection& lista = FNFe.InfAdic.procRef;
  TNFeXmlNodes nos;
  for (const TprocRefCollectionItem* p : lista) {
    TNode no = NovoElemento("procRef");
    no->AnexarFilho(GerarCampo(tcStr, "Z11", "nProc", 1, 60, 1, p->nProc,
                               "Identificador do processo ou ato concessório"));
    no->AnexarFilho(GerarCampo(tcStr, "Z12", "indProc", 1, 1, 1, IndProcToText(p->indProc),
                               "Indicador da origem do processo"));
    // The act type came with layout 4.00: an older document has no place for it.
    if (p->tpAto != TtpAto::taNenhum && Versao() >= 4.00) {
      no->AnexarFilho(GerarCampo(tcStr, "Z13", "tpAto", 2, 2, 0, TpAtoToText(p->tpAto), "Tipo do Ato Concessório"));
    }
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 100, "Z10", "procRef", "Observações de interesse do Fisco");
  return nos;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarInfIntermed() {
  const TinfIntermed& i = FNFe.infIntermed;
  if (Versao() < 4.00 || (!Preenchido(i.CNPJ) && !Preenchido(i.idCadIntTran))) return nullptr;
  TNode no = NovoElemento("infIntermed");
  no->AnexarFilho(GerarCampo(tcStr, "YB02", "CNPJ", 14, 14, 1, i.CNPJ, "CNPJ do Intermediador da Transação"));
  no->AnexarFilho(GerarCampo(tcStr, "YB03", "idCadIntTran", 2, 60, 1, i.idCadIntTran,
                             "Nome do usuário ou identificação do perfil do vendedor no site do intermediador"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarExporta() {
  const TExporta& e = FNFe.exporta;
  const bool v310 = Versao() >= 3.10;
  const std::string& UF = v310 ? e.UFSaidaPais : e.UFembarq;
  const std::string& local = v310 ? e.xLocExporta : e.xLocEmbarq;
  if (!Preenchido(UF) && !Preenchido(local)) return nullptr;
  const char* tagUF = v310 ? "UFSaidaPais" : "UFEmbarq";
  TNode no = NovoElemento("exporta");
  no->AnexarFilho(GerarCampo(tcStr, "ZA02", tagUF, 2, 2, 1, UF, kDescricaoUFEmbarque));
  if (!dfe::SiglaUFValida(UF)) RegistrarAlerta("ZA02", tagUF, kDescricaoUFEmbarque, kConteudoInvalido);
  no->AnexarFilho(GerarCampo(tcStr, "ZA03", v310 ? "xLocExporta" : "xLocEmbarq", 1, 60, 1, local,
                             "Local onde ocorrerá o embarque dos produtos"));
  if (v310) no->AnexarFilho(GerarCampo(tcStr, "ZA04", "xLocDespacho", 1, 60, 0, e.xLocDespacho, "Local de Despacho"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarCompra() {
  const TCompra& c = FNFe.compra;
  if (!Preenchido(c.xNEmp) && !Preenchido(c.xPed) && !Preenchido(c.xCont)) return nullptr;
  TNode no = NovoElemento("compra");
  no->AnexarFilho(GerarCampo(tcStr, "ZB02", "xNEmp", 1, 22, 0, c.xNEmp, "Nota de Empenho"));
  no->AnexarFilho(GerarCampo(tcStr, "ZB03", "xPed", 1, 60, 0, c.xPed, "Pedido"));
  no->AnexarFilho(GerarCampo(tcStr, "ZB04", "xCont", 1, 60, 0, c.xCont, "Contrato"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarCana() {
  const Tcana& c = FNFe.cana;
  if (!Preenchido(c.safra) && !Preenchido(c.ref) && c.fordia.Count() == 0 && c.deduc.Count() == 0) return nullptr;
  TNode no = NovoElemento("cana");
  no->AnexarFilho(GerarCampo(tcStr, "ZC02", "safra", 4, 9, 0, c.safra, "Identificação da safra"));
  no->AnexarFilho(GerarCampo(tcStr, "ZC03", "ref", 4, 9, 0, c.ref, "Mês e ano de referência"));
  Anexar(*no, GerarForDia());
  no->AnexarFilho(GerarCampo(tcDe10, "ZC07", "qTotMes", 1, 21, 1, c.qTotMes, "Quantidade Total do Mês"));
  no->AnexarFilho(GerarCampo(tcDe10, "ZC08", "qTotAnt", 1, 21, 1, c.qTotAnt, "Quantidade Total Anterior"));
  no->AnexarFilho(GerarCampo(tcDe10, "ZC09", "qTotGer", 1, 21, 1, c.qTotGer, "Quantidade Total Geral"));
  Anexar(*no, GerarDeduc());
  no->AnexarFilho(GerarCampo(tcDe2, "ZC13", "vFor", 1, 15, 1, Valor(c.vFor), "Valor dos Fornecimentos"));
  no->AnexarFilho(GerarCampo(tcDe2, "ZC14", "vTotDed", 1, 15, 1, Valor(c.vTotDed), "Valor Total da Dedução"));
  no->AnexarFilho(GerarCampo(tcDe2, "ZC15", "vLiqFor", 1, 15, 1, Valor(c.vLiqFor), "Valor Líquido dos Fornecimentos"));
  return no;
}

TNFeXmlNodes TNFeXmlWriter::GerarForDia() {
  const TForDiaCollection& lista = FNFe.cana.fordia;
  AlertarOcorrencias(lista.Count(), 31, "ZC04", "forDia", "Grupo de Fornecimento diário de cana");
  TNFeXmlNodes nos;
  for (const TForDiaCollectionItem* f : lista) {
    TNode no = NovoElemento("forDia");
    no->SetAttribute("dia", std::to_string(f->dia));
    no->AnexarFilho(GerarCampo(tcDe10, "ZC06", "qtde", 11, 21, 1, Valor(f->qtde), "Quantidade"));
    nos.push_back(std::move(no));
  }
  return nos;
}

TNFeXmlNodes TNFeXmlWriter::GerarDeduc() {
  const TDeducCollection& lista = FNFe.cana.deduc;
  AlertarOcorrencias(lista.Count(), 10, "ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições");
  TNFeXmlNodes nos;
  for (const TDeducCollectionItem* d : lista) {
    TNode no = NovoElemento("deduc");
    no->AnexarFilho(GerarCampo(tcStr, "ZC11", "xDed", 1, 60, 1, d->xDed, "Descrição da Dedução"));
    no->AnexarFilho(GerarCampo(tcDe2, "ZC12", "vDed", 1, 15, 1, Valor(d->vDed), "Valor da Dedução"));
    nos.push_back(std::move(no));
  }
  return nos;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarInfRespTec() {
  const TinfRespTec& r = FNFe.infRespTec;
  if (r.CNPJ.empty()) return nullptr;
  TNode no = NovoElemento("infRespTec");
  no->AnexarFilho(IncluirCNPJSeBrasil("#82", r.CNPJ, 1058, true));
  no->AnexarFilho(GerarCampo(tcStr, "#083", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada"));
  no->AnexarFilho(GerarCampo(tcStr, "#084", "email", 6, 60, 1, r.email, "Endereço de E-mail"));
  no->AnexarFilho(GerarCampo(tcStr, "#085", "fone", 7, 12, 1, r.fone, "Telefone"));
  if (IdCSRT != 0 && !CSRT.empty()) {
    no->AnexarFilho(GerarCampo(tcInt, "#086", "idCSRT", 2, 2, 1, IdCSRT,
                               "Identificador do código de segurança do responsável técnico"));
    no->AnexarFilho(GerarCampo(tcStr, "#087", "hashCSRT", 28, 28, 1, dfe::HashCSRTBase64(CSRT, FpChaveNFe),
                               "Hash do token do código de segurança do responsável técnico"));
  }
  return no;
}

// The authorised application's signature, as read from a document that carries it.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarInfPAA() {
  const TinfPAA& paa = FNFe.infPAA;
  if (rtl::Trim(paa.CNPJPAA).empty()) return nullptr;
  TNode no = NovoElemento("infPAA");
  no->AnexarFilho(GerarCampo(tcStr, "ZF02", "CNPJPAA", 14, 14, 1, paa.CNPJPAA,
                             "CNPJ do Programa Aplicativo Autorizado"));
  dfe::TOrvoXmlNode* assinatura = no->AddChild("PAASignature");
  assinatura->AnexarFilho(GerarCampo(tcStr, "ZF04", "SignatureValue", 1, 9999, 1, paa.SignatureValue,
                                     "Assinatura do Programa Aplicativo Autorizado", false));
  dfe::TOrvoXmlNode* chave = assinatura->AddChild("RSAKeyValue");
  chave->AnexarFilho(GerarCampo(tcStr, "ZF06", "Modulus", 1, 9999, 1, paa.Modulus, "Módulo da chave pública", false));
  chave->AnexarFilho(GerarCampo(tcStr, "ZF07", "Exponent", 1, 9999, 1, paa.Exponent, "Expoente da chave pública",
                                false));
  return no;
}

// The protocol is copied as it came from the authority: no checks and no alerts.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarProtNFe() {
  const TProcNFe& p = FNFe.procNFe;
  TNode no = NovoElemento("protNFe");
  no->SetAttribute("versao", TextoVersao());
  dfe::TOrvoXmlNode* inf = no->AddChild("infProt");
  // A protocol read from a file keeps the identifier the authority gave it.
  if (!p.IdProt.empty()) inf->SetAttribute("Id", p.IdProt);
  const int cUF = FNFe.Ide.cUF;
  const std::string dhRecbto =
      Versao() >= 3.10 ? DataHoraComFuso(p.dhRecbto, p.dhRecbtoFuso)
                       : rtl::FormatDateTime("yyyy-mm-dd'T'hh:nn:ss", foundation::DataHoraDaUFCodigo(cUF, p.dhRecbto));
  inf->AddChild("tpAmb")->SetContent(dfe::TipoAmbienteParaCodigo(p.tpAmb));
  inf->AddChild("verAplic")->SetContent(p.verAplic);
  inf->AddChild("chNFe")->SetContent(p.chNFe);
  inf->AddChild("dhRecbto")->SetContent(dhRecbto);
  inf->AddChild("nProt")->SetContent(p.nProt);
  inf->AddChild("digVal")->SetContent(p.digVal);
  inf->AddChild("cStat")->SetContent(std::to_string(p.cStat));
  inf->AddChild("xMotivo")->SetContent(p.xMotivo);
  // The authority's message to the taxpayer goes as a pair, and only when there is one: an
  // empty xMsg, or a cMsg without it, would make the stored file fail the layout's schema.
  if (!p.xMsg.empty()) {
    inf->AddChild("cMsg")->SetContent(std::to_string(p.cMsg));
    inf->AddChild("xMsg")->SetContent(p.xMsg);
  }
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGCompraGov() {
  if (!CompraGovernamental()) return nullptr;
  const TgCompraGov& g = FNFe.Ide.gCompraGov;
  TNode no = NovoElemento("gCompraGov");
  no->AnexarFilho(GerarCampo(tcStr, "B32", "tpEnteGov", 1, 1, 1, dfe::TpEnteGovParaTexto(g.tpEnteGov),
                             "Tipo de Ente governamental"));
  no->AnexarFilho(GerarCampo(tcDe4, "B33", "pRedutor", 1, 7, 1, g.pRedutor,
                             "Percentual de redução de aliquota em compra governamental"));
  no->AnexarFilho(GerarCampo(tcStr, "B34", "tpOperGov", 1, 1, 1, dfe::TpOperGovParaTexto(g.tpOperGov),
                             "Tipo de Operação com o ente governamental"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGPagAntecipado() {
  const TgPagAntecipadoCollection& lista = FNFe.Ide.gPagAntecipado;
  AlertarOcorrencias(lista.Count(), 99, "BB02", "refNFe", "Chave de acesso das NF-e referenciadas");
  if (lista.Count() == 0) return nullptr;
  TNode no = NovoElemento("gPagAntecipado");
  for (const TgPagAntecipadoCollectionItem* ref : lista) {
    no->AnexarFilho(GerarCampo(tcStr, "BB02", "refNFe", 44, 44, 1, ref->refNFe,
                               "Chave de acesso das NF-e referenciadas"));
  }
  return no;
}

}  // namespace orvo::nfe
