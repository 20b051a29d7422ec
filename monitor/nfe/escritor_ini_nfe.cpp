// monitor/nfe/escritor_ini_nfe.cpp — the document written in the monitor's INI form, section
// by section: identification, references, parties, each item with its product, declarations,
// vehicle, medicines, weapons, fuel and taxes, then totals, transport, billing, additional
// information, export, purchase, sugar cane and the protocol.
#include "monitor/nfe/escritor_ini_nfe.h"

#include <string_view>

#include "dfe/qzd_conversao.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "legacy_readers/qzd_nfe_r.h"
#include "monitor/core/carregar_dfe.h"
#include "monitor/core/comandos_texto.h"
#include "monitor/nfe/internal/leitura_ini_nfe.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_ini_escrita.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using namespace orvo::nfe;
using leitura_ini::Secao;

// The monitor's own names of the keys of the groups that both forms write alike.
constexpr TChavesEndereco kChavesEndereco{.xLgr = "Logradouro",
                                          .nro = "Numero",
                                          .xCpl = "Complemento",
                                          .xBairro = "Bairro",
                                          .cMun = "CidadeCod",
                                          .xMun = "Cidade",
                                          .cPais = "PaisCod",
                                          .xPais = "Pais"};
constexpr TChavesEmitente kChavesEmitente{
    .CNPJCPF = "CNPJ", .xNome = "Razao", .xFant = "Fantasia", .Endereco = kChavesEndereco};
constexpr TChavesTransporte kChavesTransporte{.modFrete = "FretePorConta",
                                              .CNPJCPF = "CnpjCpf",
                                              .xNome = "NomeRazao",
                                              .xEnder = "Endereco",
                                              .xMun = "Cidade",
                                              .vServ = "ValorServico",
                                              .vBCRet = "ValorBase",
                                              .pICMSRet = "Aliquota",
                                              .vICMSRet = "Valor",
                                              .cMunFG = "CidadeCod",
                                              .qVol = "Quantidade",
                                              .esp = "Especie",
                                              .nVol = "Numeracao",
                                              .pesoL = "PesoLiquido",
                                              .pesoB = "PesoBruto"};
constexpr TChavesCobranca kChavesCobranca{.nFat = "Numero",
                                          .vOrig = "ValorOriginal",
                                          .vDesc = "ValorDesconto",
                                          .vLiq = "ValorLiquido",
                                          .nDup = "Numero",
                                          .dVenc = "DataVencimento",
                                          .vDup = "Valor"};
constexpr TChavesObservacoes kChavesObservacoes{
    .infAdFisco = "Fisco", .infCpl = "Complemento", .xCampo = "Campo", .xTexto = "Texto"};
// PIS and COFINS under the same names.
constexpr TChavesContribuicao kChavesContribuicao{
    .vBC = "ValorBase", .aliquota = "Aliquota", .qBCProd = "Quantidade", .vAliqProd = "ValorAliquota", .valor = "Valor"};

// The keys of one document written into an in-memory INI table, in the form's order.
class TEscritaIni final : public TEscritaIniNFe {
 public:
  TEscritaIni(const TNFe& nfe, rtl::TMemIniFile& ini) : TEscritaIniNFe(nfe), Ini(ini) {}

  void Escrever() {
    EscreverInfNFe();
    EscreverIdentificacao();
    // The form has no signed-NF-e reference: such a reference is of the next kind filled.
    EscreverReferencias(false);
    EscreverPartes();
    for (int i = 0; i < NFe.Det.Count(); ++i) EscreverItem(i + 1, *NFe.Det[i]);
    EscreverTotais();
    EscreverTransporte(kChavesTransporte);
    EscreverCobranca(kChavesCobranca);
    EscreverAdicionais();
    EscreverCana();
    EscreverProtocolo();  // always, also for a document without a protocol
  }

 private:
  // ---- Values ------------------------------------------------------------------------------

  void Texto(std::string_view s, std::string_view chave, std::string_view valor) override {
    Ini.WriteString(s, chave, valor);
  }
  // A four-decimal amount in the shortest form: "10,5", "0".
  void Valor(std::string_view s, std::string_view chave, Currency valor) override {
    Ini.WriteString(s, chave, rtl::FloatToStr(valor.ToDouble(), rtl::BrazilianFormatSettings()));
  }
  // The form writes the date of a date-time field alone.
  void DataHora(std::string_view s, std::string_view chave, TDateTime valor) override { Data(s, chave, valor); }
  using TEscritaIniNFe::NomeDaSecao;
  void Hora(std::string_view s, std::string_view chave, TDateTime valor) {
    Ini.WriteString(s, chave, rtl::TimeToStr(valor, rtl::BrazilianFormatSettings()));
  }

  // ---- Identification and references ---------------------------------------------------

  void EscreverIdentificacao() {
    const std::string_view s = "Identificacao";
    const TIde& ide = NFe.Ide;
    Inteiro(s, "cUF", ide.cUF);
    Inteiro(s, "Codigo", ide.cNF);
    Texto(s, "NaturezaOperacao", ide.natOp);
    Texto(s, "FormaPag", IndicadorPagamentoToText(ide.indPag));
    Inteiro(s, "Modelo", ide.modelo);
    Inteiro(s, "Serie", ide.serie);
    Inteiro(s, "Numero", ide.nNF);
    Data(s, "Emissao", ide.dEmi);
    Data(s, "Saida", ide.dSaiEnt);
    // A layout 3.00 or later document has its exit time in dSaiEnt; hSaiEnt is the older
    // layouts' field.
    Hora(s, "hSaiEnt", ide.hSaiEnt != 0 ? ide.hSaiEnt : rtl::TimeOf(ide.dSaiEnt));
    Texto(s, "Tipo", dfe::TipoNFeParaCodigo(ide.tpNF));
    Inteiro(s, "CidadeCod", ide.cMunFG);
    Texto(s, "tpAmb", dfe::TipoAmbienteParaCodigo(ide.tpAmb));
    Texto(s, "tpImp", dfe::TipoImpressaoParaCodigo(ide.tpImp));
    Texto(s, "tpemis", dfe::TipoEmissaoParaCodigo(ide.tpEmis));
    Texto(s, "Finalidade", FinNFeToText(ide.finNFe));
    Texto(s, "procEmi", dfe::ProcessoEmissaoParaCodigo(ide.procEmi));
    Texto(s, "verProc", ide.verProc);
    Data(s, "dhCont", ide.dhCont);
    Texto(s, "xJust", ide.xJust);
  }

  // ---- Parties ---------------------------------------------------------------------------

  void EscreverLocal(std::string_view s, const TLocal& l) {
    if (l.CNPJCPF.empty()) return;
    Texto(s, "CNPJ", l.CNPJCPF);
    Texto(s, "xLgr", l.xLgr);
    Texto(s, "nro", l.nro);
    Texto(s, "xCpl", l.xCpl);
    Texto(s, "xBairro", l.xBairro);
    Inteiro(s, "cMun", l.cMun);
    Texto(s, "xMun", l.xMun);
    Texto(s, "UF", l.UF);
  }

  void EscreverPartes() {
    EscreverEmitente(kChavesEmitente);
    EscreverAvulsa();

    const std::string_view s = "Destinatario";
    const TDest& dest = NFe.Dest;
    Texto(s, "CNPJ", dest.CNPJCPF);
    // A buyer abroad is named by its foreign id, which the monitor's INI reader reads back.
    if (!dest.idEstrangeiro.empty()) Texto(s, "idEstrangeiro", dest.idEstrangeiro);
    Texto(s, "NomeRazao", dest.xNome);
    Texto(s, "IE", dest.IE);
    Texto(s, "ISUF", dest.ISUF);
    Texto(s, "Email", dest.Email);
    EscreverEndereco(s, dest.EnderDest, kChavesEndereco);

    EscreverLocal("Retirada", NFe.Retirada);
    EscreverLocal("Entrega", NFe.Entrega);
  }

  // ---- Items -------------------------------------------------------------------------------

  void EscreverItem(int n, const TDetCollectionItem& det) {
    EscreverProduto(n, det);
    const TProd& prod = det.Prod;
    EscreverDeclaracoes(n, prod);
    // The cylinder capacity and the traction capacity are written under two names each.
    EscreverVeiculo(n, prod.veicProd, true);
    // A medicine is written as its batch, whatever the layout.
    EscreverMedicamentos(n, prod, false);
    EscreverArmas(n, prod);
    EscreverCombustivel(n, prod.comb);
    const TImposto& imposto = det.Imposto;
    EscreverICMS(n, imposto.ICMS);
    EscreverIPIeII(n, imposto);
    EscreverPISeCOFINS(n, imposto);
    const TISSQN& iss = imposto.ISSQN;
    if (iss.vBC.Escalado() > 0) {
      const std::string s = Secao("ISSQN", n);
      Valor(s, "ValorBase", iss.vBC);
      Valor(s, "Aliquota", iss.vAliq);
      Valor(s, "ValorISSQN", iss.vISSQN);
      Inteiro(s, "MunicipioFatoGerador", iss.cMunFG);
      Texto(s, "CodigoServico", iss.cListServ);
      Texto(s, "cSitTrib", CSitTribISSQNToText(iss.cSitTrib));
    }
  }

  void EscreverProduto(int n, const TDetCollectionItem& det) {
    const std::string s = Secao("Produto", n);
    const TProd& p = det.Prod;
    Inteiro(s, "nItem", p.nItem);
    Texto(s, "infAdProd", det.infAdProd);
    Texto(s, "Codigo", p.cProd);
    Texto(s, "EAN", p.cEAN);
    Texto(s, "Descricao", p.xProd);
    Texto(s, "NCM", p.NCM);
    Texto(s, "EXTIPI", p.EXTIPI);
    Texto(s, "CFOP", p.CFOP);
    Texto(s, "Unidade", p.uCom);
    Valor(s, "Quantidade", p.qCom);
    Real(s, "ValorUnitario", p.vUnCom);
    Valor(s, "ValorTotal", p.vProd);
    Texto(s, "cEANTrib", p.cEANTrib);
    Texto(s, "uTrib", p.uTrib);
    Valor(s, "qTrib", p.qTrib);
    Real(s, "vUnTrib", p.vUnTrib);
    Valor(s, "vFrete", p.vFrete);
    Valor(s, "vSeg", p.vSeg);
    Valor(s, "ValorDesconto", p.vDesc);
    Valor(s, "vOutro", p.vOutro);
    Texto(s, "IndTot", IndTotToText(p.IndTot));
    Texto(s, "xPed", p.xPed);
    Texto(s, "nItemPed", p.nItemPed);
    Valor(s, "vTotTrib", det.Imposto.vTotTrib);
  }

  // The declarations stop at the first one without its number; each declaration's additions
  // follow it.
  void EscreverDeclaracoes(int n, const TProd& prod) {
    for (int j = 0; j < prod.DI.Count() && !prod.DI[j]->nDi.empty(); ++j) {
      const TDICollectionItem& di = *prod.DI[j];
      const std::string s = Secao("DI", n, j + 1);
      Texto(s, "NumeroDI", di.nDi);
      Data(s, "DataRegistroDI", di.dDi);
      Texto(s, "LocalDesembaraco", di.xLocDesemb);
      Texto(s, "UFDesembaraco", di.UFDesemb);
      Data(s, "DataDesembaraco", di.dDesemb);
      Texto(s, "CodigoExportador", di.cExportador);
      for (int k = 0; k < di.adi.Count(); ++k) {
        const TAdiCollectionItem& adi = *di.adi[k];
        const std::string a = Secao("LADI", n, j + 1, k + 1);
        Inteiro(a, "NumeroAdicao", adi.nAdicao);
        Inteiro(a, "nSeqAdi", adi.nSeqAdi);
        Texto(a, "CodigoFabricante", adi.cFabricante);
        Valor(a, "DescontoADI", adi.vDescDI);
      }
    }
  }

  // The fuel's ICMS groups belong to layouts before 2.00 only.
  void EscreverCombustivel(int n, const TComb& c) {
    if (c.cProdANP <= 0) return;
    std::string s = Secao("Combustivel", n);
    Inteiro(s, "cProdANP", c.cProdANP);
    Texto(s, "CODIF", c.CODIF);
    Valor(s, "qTemp", c.qTemp);
    Texto(s, "UFCons", c.UFcons);
    s = Secao("CIDE", n);
    Valor(s, "qBCprod", c.CIDE.qBCProd);
    Valor(s, "vAliqProd", c.CIDE.vAliqProd);
    Valor(s, "vCIDE", c.CIDE.vCIDE);
    if (NFe.infNFe.Versao < 2) EscreverICMSDoCombustivel(n, c);
  }

  void EscreverICMS(int n, const TICMS& i) {
    const std::string s = Secao("ICMS", n);
    Texto(s, "Origem", dfe::OrigemMercadoriaParaCodigo(i.orig));
    Texto(s, "CST", dfe::CSTIcmsParaCodigo(i.CST));
    Texto(s, "CSOSN", dfe::CSOSNIcmsParaCodigo(i.CSOSN));
    Texto(s, "Modalidade", ModBCToText(i.modBC));
    Valor(s, "PercentualReducao", i.pRedBC);
    Valor(s, "ValorBase", i.vBC);
    Valor(s, "Aliquota", i.pICMS);
    Valor(s, "Valor", i.vICMS);
    Texto(s, "ModalidadeST", ModBCSTToText(i.modBCST));
    Valor(s, "PercentualMargemST", i.pMVAST);
    Valor(s, "PercentualReducaoST", i.pRedBCST);
    Valor(s, "ValorBaseST", i.vBCST);
    Valor(s, "AliquotaST", i.pICMSST);
    Valor(s, "ValorST", i.vICMSST);
    Texto(s, "UFST", i.UFST);
    Valor(s, "pBCOp", i.pBCOp);
    Valor(s, "vBCSTRet", i.vBCSTRet);
    Valor(s, "vICMSSTRet", i.vICMSSTRet);
    Texto(s, "motDesICMS", MotDesICMSToText(i.motDesICMS));
    Valor(s, "pCredSN", i.pCredSN);
    Valor(s, "vCredICMSSN", i.vCredICMSSN);
    Valor(s, "vBCSTDest", i.vBCSTDest);
    Valor(s, "vICMSSTDest", i.vICMSSTDest);
  }

  void EscreverIPIeII(int n, const TImposto& imposto) {
    const TIPI& ipi = imposto.IPI;
    if (ipi.vBC.Escalado() > 0 || ipi.qUnid.Escalado() > 0 || ipi.vIPI.Escalado() > 0) {
      const std::string s = Secao("IPI", n);
      Texto(s, "CST", CSTIPIToText(ipi.CST));
      Texto(s, "ClasseEnquadramento", ipi.clEnq);
      Texto(s, "CNPJProdutor", ipi.CNPJProd);
      Texto(s, "CodigoSeloIPI", ipi.cSelo);
      Inteiro(s, "QuantidadeSelos", ipi.qSelo);
      Texto(s, "CodigoEnquadramento", ipi.cEnq);
      Valor(s, "ValorBase", ipi.vBC);
      Valor(s, "Quantidade", ipi.qUnid);
      Valor(s, "ValorUnidade", ipi.vUnid);
      Valor(s, "Aliquota", ipi.pIPI);
      Valor(s, "Valor", ipi.vIPI);
    }
    const TII& ii = imposto.II;
    if (ii.vBc.Escalado() > 0) {
      const std::string s = Secao("II", n);
      Valor(s, "ValorBase", ii.vBc);
      Valor(s, "ValorDespAduaneiras", ii.vDespAdu);
      Valor(s, "ValorII", ii.vII);
      Valor(s, "ValorIOF", ii.vIOF);
    }
  }

  void EscreverPISeCOFINS(int n, const TImposto& imposto) {
    const TPIS& pis = imposto.PIS;
    EscreverContribuicao(Secao("PIS", n), dfe::CSTPisParaCodigo(pis.CST), kChavesContribuicao, pis.vBC, pis.pPIS,
                         pis.qBCProd, pis.vAliqProd, pis.vPIS);
    const TPISST& pisst = imposto.PISST;
    if (pisst.vBc.Escalado() > 0) {
      const std::string s = Secao("PISST", n);
      Valor(s, "ValorBase", pisst.vBc);
      Valor(s, "AliquotaPerc", pisst.pPis);
      Valor(s, "Quantidade", pisst.qBCProd);
      Valor(s, "AliquotaValor", pisst.vAliqProd);
      Valor(s, "ValorPISST", pisst.vPIS);
    }
    const TCOFINS& cofins = imposto.COFINS;
    EscreverContribuicao(Secao("COFINS", n), dfe::CSTCofinsParaCodigo(cofins.CST), kChavesContribuicao, cofins.vBC,
                         cofins.pCOFINS, cofins.qBCProd, cofins.vAliqProd, cofins.vCOFINS);
    const TCOFINSST& cofinsst = imposto.COFINSST;
    if (cofinsst.vBC.Escalado() > 0) {
      const std::string s = Secao("COFINSST", n);
      Valor(s, "ValorBase", cofinsst.vBC);
      Valor(s, "AliquotaPerc", cofinsst.pCOFINS);
      Valor(s, "Quantidade", cofinsst.qBCProd);
      Valor(s, "AliquotaValor", cofinsst.vAliqProd);
      Valor(s, "ValorCOFINSST", cofinsst.vCOFINS);
    }
  }

  // ---- Totals ------------------------------------------------------------------------------

  void EscreverTotais() {
    std::string_view s = "Total";
    const TICMSTot& t = NFe.Total.ICMSTot;
    Valor(s, "BaseICMS", t.vBC);
    Valor(s, "ValorICMS", t.vICMS);
    Valor(s, "BaseICMSSubstituicao", t.vBCST);
    Valor(s, "ValorICMSSubstituicao", t.vST);
    Valor(s, "ValorProduto", t.vProd);
    Valor(s, "ValorFrete", t.vFrete);
    Valor(s, "ValorSeguro", t.vSeg);
    Valor(s, "ValorDesconto", t.vDesc);
    Valor(s, "ValorII", t.vII);
    Valor(s, "ValorIPI", t.vIPI);
    Valor(s, "ValorPIS", t.vPIS);
    Valor(s, "ValorCOFINS", t.vCOFINS);
    Valor(s, "ValorOutrasDespesas", t.vOutro);
    Valor(s, "ValorNota", t.vNF);
    Valor(s, "vTotTrib", t.vTotTrib);
    const TISSQNtot& iss = NFe.Total.ISSQNtot;
    Valor(s, "ValorServicos", iss.vServ);
    Valor(s, "ValorBaseISS", iss.vBC);
    Valor(s, "ValorISSQN", iss.vISS);
    Valor(s, "ValorPISISS", iss.vPIS);
    Valor(s, "ValorCONFINSISS", iss.vCOFINS);
    EscreverRetTrib();
  }

  // ---- Additional information, export, purchase ------------------------------------------

  void EscreverAdicionais() {
    EscreverObservacoes(kChavesObservacoes, false);  // a process reference without its act type
    if (!NFe.exporta.UFembarq.empty()) {
      Texto("Exporta", "UFembarq", NFe.exporta.UFembarq);
      Texto("Exporta", "xLocEmbarq", NFe.exporta.xLocEmbarq);
    }
    if (!NFe.compra.xNEmp.empty()) {
      Texto("Compra", "xNEmp", NFe.compra.xNEmp);
      Texto("Compra", "xPed", NFe.compra.xPed);
      Texto("Compra", "xCont", NFe.compra.xCont);
    }
  }

  rtl::TMemIniFile& Ini;
};

}  // namespace

std::string EscreverIniNFe(const TNFe& nfe) {
  rtl::TMemIniFile ini;
  TEscritaIni(nfe, ini).Escrever();
  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  // Each section is followed by an empty line: every CR LF CR LF becomes one CR LF.
  return foundation::SubstituirTextoRapido(linhas.Text(), "\r\n\r\n", "\r\n");
}

std::string ConverterNFeParaIni(const std::string& parametro, TOrvoNFe& componente) {
  TNotasFiscais& notas = componente.NotasFiscais();
  notas.Clear();
  if (foundation::ExisteArquivoNaMascara(parametro)) {
    if (!notas.LoadFromFile(parametro, false)) throw foundation::EOrvoException(MensagemErroArquivoComMotivo(TDFeCarregar::tDFeNFe, parametro));
  } else {
    NotaFiscal& nota = *notas.Add();
    const std::string xml = ConverterEscapesHex(parametro);
    legacy_readers::TNFeR leitor(nota.NFe());
    leitor.Leitor.Arquivo = xml;
    leitor.LerXml();
    notas.GerarNFe();
  }
  return EscreverIniNFe(notas.GetItem(0)->NFe());
}

}  // namespace orvo::monitor
