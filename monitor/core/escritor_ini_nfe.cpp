// monitor/core/escritor_ini_nfe.cpp — the document written in the monitor's INI form, section
// by section: identification, references, parties, each item with its product, declarations,
// vehicle, medicines, weapons, fuel and taxes, then totals, transport, billing, additional
// information, export, purchase, sugar cane and the protocol.
#include "monitor/core/escritor_ini_nfe.h"

#include <string_view>

#include "dfe/qzd_conversao.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "legacy_readers/qzd_nfe_r.h"
#include "monitor/core/comandos_texto.h"
#include "monitor/core/internal/leitura_ini_nfe.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/model/nfe_classes.h"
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

// The keys of one document written into an in-memory INI table, in the form's order.
class TEscritaIni {
 public:
  TEscritaIni(const TNFe& nfe, rtl::TMemIniFile& ini) : NFe(nfe), Ini(ini) {}

  void Escrever() {
    EscreverIdentificacao();
    EscreverReferencias();
    EscreverPartes();
    for (int i = 0; i < NFe.Det.Count(); ++i) EscreverItem(i + 1, *NFe.Det[i]);
    EscreverTotais();
    EscreverTransporte();
    EscreverCobranca();
    EscreverAdicionais();
    EscreverCana();
    EscreverProtocolo();
  }

 private:
  // ---- Values ------------------------------------------------------------------------------

  void Texto(std::string_view s, std::string_view chave, std::string_view valor) { Ini.WriteString(s, chave, valor); }
  void Inteiro(std::string_view s, std::string_view chave, int valor) { Ini.WriteString(s, chave, std::to_string(valor)); }
  // A four-decimal amount in the shortest form: "10,5", "0".
  void Valor(std::string_view s, std::string_view chave, Currency valor) {
    Ini.WriteString(s, chave, rtl::FloatToStr(valor.ToDouble(), rtl::BrazilianFormatSettings()));
  }
  // A double-precision number with up to 15 significant digits.
  void Real(std::string_view s, std::string_view chave, double valor) {
    Ini.WriteString(s, chave, rtl::FloatToStr(valor, rtl::BrazilianFormatSettings()));
  }
  void Data(std::string_view s, std::string_view chave, TDateTime valor) {
    Ini.WriteString(s, chave, rtl::DateToStr(valor, rtl::BrazilianFormatSettings()));
  }
  void Hora(std::string_view s, std::string_view chave, TDateTime valor) {
    Ini.WriteString(s, chave, rtl::TimeToStr(valor, rtl::BrazilianFormatSettings()));
  }

  // ---- Identification and references ---------------------------------------------------

  void EscreverIdentificacao() {
    Texto("infNFe", "ID", NFe.infNFe.ID);
    Real("infNFe", "Versao", NFe.infNFe.Versao);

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
    Hora(s, "hSaiEnt", ide.hSaiEnt);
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

  // A reference is of the first kind whose key field is not blank; one of no kind writes no
  // section but keeps its number.
  void EscreverReferencias() {
    const auto preenchido = [](std::string_view valor) { return !rtl::Trim(valor).empty(); };
    for (int i = 0; i < NFe.Ide.NFref.Count(); ++i) {
      const TNFrefCollectionItem& ref = *NFe.Ide.NFref[i];
      const std::string s = Secao("NFRef", i + 1);
      if (preenchido(ref.refNFe)) {
        Texto(s, "Tipo", "NFe");
        Texto(s, "refNFe", ref.refNFe);
      } else if (preenchido(ref.RefNF.CNPJ)) {
        Texto(s, "Tipo", "NF");
        Inteiro(s, "cUF", ref.RefNF.cUF);
        Texto(s, "AAMM", ref.RefNF.AAMM);
        Texto(s, "CNPJ", ref.RefNF.CNPJ);
        Inteiro(s, "Modelo", ref.RefNF.modelo);
        Inteiro(s, "Serie", ref.RefNF.serie);
        Inteiro(s, "nNF", ref.RefNF.nNF);
      } else if (preenchido(ref.RefNFP.CNPJCPF)) {
        Texto(s, "Tipo", "NFP");
        Inteiro(s, "cUF", ref.RefNFP.cUF);
        Texto(s, "AAMM", ref.RefNFP.AAMM);
        Texto(s, "CNPJ", ref.RefNFP.CNPJCPF);
        Texto(s, "IE", ref.RefNFP.IE);
        Texto(s, "Modelo", ref.RefNFP.modelo);
        Inteiro(s, "Serie", ref.RefNFP.serie);
        Inteiro(s, "nNF", ref.RefNFP.nNF);
      } else if (preenchido(ref.refCTe)) {
        Texto(s, "Tipo", "CTe");
        Texto(s, "refCTe", ref.refCTe);
      } else if (preenchido(ref.RefECF.nCOO)) {
        Texto(s, "Tipo", "ECF");
        Texto(s, "modelo", ModRefECFToText(ref.RefECF.modelo));
        Texto(s, "nECF", ref.RefECF.nECF);
        Texto(s, "nCOO", ref.RefECF.nCOO);
      }
    }
  }

  // ---- Parties ---------------------------------------------------------------------------

  void EscreverEndereco(std::string_view s, const TEndereco& e) {
    Texto(s, "Logradouro", e.xLgr);
    Texto(s, "Numero", e.nro);
    Texto(s, "Complemento", e.xCpl);
    Texto(s, "Bairro", e.xBairro);
    Inteiro(s, "CidadeCod", e.cMun);
    Texto(s, "Cidade", e.xMun);
    Texto(s, "UF", e.UF);
    Inteiro(s, "CEP", e.CEP);
    Inteiro(s, "PaisCod", e.cPais);
    Texto(s, "Pais", e.xPais);
    Texto(s, "Fone", e.fone);
  }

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
    std::string_view s = "Emitente";
    const TEmit& emit = NFe.Emit;
    Texto(s, "CNPJ", emit.CNPJCPF);
    Texto(s, "Razao", emit.xNome);
    Texto(s, "Fantasia", emit.xFant);
    Texto(s, "IE", emit.IE);
    Texto(s, "IEST", emit.IEST);
    Texto(s, "IM", emit.IM);
    Texto(s, "CNAE", emit.CNAE);
    Texto(s, "CRT", CRTNFeToText(emit.CRT));
    EscreverEndereco(s, emit.EnderEmit);

    const TAvulsa& a = NFe.Avulsa;
    if (!a.CNPJ.empty()) {
      s = "Avulsa";
      Texto(s, "CNPJ", a.CNPJ);
      Texto(s, "xOrgao", a.xOrgao);
      Texto(s, "matr", a.matr);
      Texto(s, "xAgente", a.xAgente);
      Texto(s, "fone", a.fone);
      Texto(s, "UF", a.UF);
      Texto(s, "nDAR", a.nDAR);
      Data(s, "dEmi", a.dEmi);
      Valor(s, "vDAR", a.vDAR);
      Texto(s, "repEmi", a.repEmi);
      Data(s, "dPag", a.dPag);
    }

    s = "Destinatario";
    const TDest& dest = NFe.Dest;
    Texto(s, "CNPJ", dest.CNPJCPF);
    Texto(s, "NomeRazao", dest.xNome);
    Texto(s, "IE", dest.IE);
    Texto(s, "ISUF", dest.ISUF);
    Texto(s, "Email", dest.Email);
    EscreverEndereco(s, dest.EnderDest);

    EscreverLocal("Retirada", NFe.Retirada);
    EscreverLocal("Entrega", NFe.Entrega);
  }

  // ---- Items -------------------------------------------------------------------------------

  void EscreverItem(int n, const TDetCollectionItem& det) {
    EscreverProduto(n, det);
    const TProd& prod = det.Prod;
    EscreverDeclaracoes(n, prod);
    EscreverVeiculo(n, prod.veicProd);
    for (int j = 0; j < prod.med.Count(); ++j) {
      const TMedCollectionItem& m = *prod.med[j];
      const std::string s = Secao("Medicamento", n, j + 1);
      Texto(s, "nLote", m.nLote);
      Valor(s, "qLote", m.qLote);
      Data(s, "dFab", m.dFab);
      Data(s, "dVal", m.dVal);
      Valor(s, "vPMC", m.vPMC);
    }
    for (int j = 0; j < prod.arma.Count(); ++j) {
      const TArmaCollectionItem& a = *prod.arma[j];
      const std::string s = Secao("Arma", n, j + 1);
      Texto(s, "tpArma", TpArmaToText(a.tpArma));
      Texto(s, "nSerie", a.nSerie);
      Texto(s, "nCano", a.nCano);
      Texto(s, "descr", a.descr);
    }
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

  // The cylinder capacity and the traction capacity are written under two names each.
  void EscreverVeiculo(int n, const TveicProd& v) {
    if (v.chassi.empty()) return;
    const std::string s = Secao("Veiculo", n);
    Texto(s, "tpOP", TpOPToText(v.tpOP));
    Texto(s, "Chassi", v.chassi);
    Texto(s, "cCor", v.cCor);
    Texto(s, "xCor", v.xCor);
    Texto(s, "pot", v.pot);
    Texto(s, "CM3", v.Cilin);
    Texto(s, "Cilin", v.Cilin);
    Texto(s, "pesoL", v.pesoL);
    Texto(s, "pesoB", v.pesoB);
    Texto(s, "nSerie", v.nSerie);
    Texto(s, "tpComb", v.tpComb);
    Texto(s, "nMotor", v.nMotor);
    Texto(s, "CMKG", v.CMT);
    Texto(s, "CMT", v.CMT);
    Texto(s, "dist", v.dist);
    Inteiro(s, "anoMod", v.anoMod);
    Inteiro(s, "anoFab", v.anoFab);
    Texto(s, "tpPint", v.tpPint);
    Inteiro(s, "tpVeic", v.tpVeic);
    Inteiro(s, "espVeic", v.espVeic);
    Texto(s, "VIN", v.VIN);
    Texto(s, "condVeic", CondVeicToText(v.condVeic));
    Texto(s, "cMod", v.cMod);
    Texto(s, "cCorDENATRAN", v.cCorDENATRAN);
    Inteiro(s, "lota", v.lota);
    Inteiro(s, "tpRest", v.tpRest);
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
    if (NFe.infNFe.Versao >= 2) return;
    s = Secao("ICMSComb", n);
    Valor(s, "vBCICMS", c.ICMS.vBCICMS);
    Valor(s, "vICMS", c.ICMS.vICMS);
    Valor(s, "vBCICMSST", c.ICMS.vBCICMSST);
    Valor(s, "vICMSST", c.ICMS.vICMSST);
    if (c.ICMSInter.vBCICMSSTDest.Escalado() > 0) {
      s = Secao("ICMSInter", n);
      Valor(s, "vBCICMSSTDest", c.ICMSInter.vBCICMSSTDest);
      Valor(s, "vICMSSTDest", c.ICMSInter.vICMSSTDest);
    }
    if (c.ICMSCons.vBCICMSSTCons.Escalado() > 0) {
      s = Secao("ICMSCons", n);
      Valor(s, "vBCICMSSTCons", c.ICMSCons.vBCICMSSTCons);
      Valor(s, "vICMSSTCons", c.ICMSCons.vICMSSTCons);
      Texto(s, "UFCons", c.ICMSCons.UFcons);
    }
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

  // The keys of PIS and COFINS by their situation: a percentage (01, 02), a quantity (03),
  // both (99), or none.
  enum class TFormaContribuicao { Nenhuma, Percentual, Quantidade, Ambas };
  struct TContribuicao {
    Currency vBC, aliquota, qBCProd, vAliqProd, valor;
  };
  void EscreverContribuicao(const std::string& s, const std::string& cst, TFormaContribuicao forma,
                            const TContribuicao& c) {
    Texto(s, "CST", cst);
    if (forma == TFormaContribuicao::Percentual || forma == TFormaContribuicao::Ambas) {
      Valor(s, "ValorBase", c.vBC);
      Valor(s, "Aliquota", c.aliquota);
    }
    if (forma == TFormaContribuicao::Quantidade || forma == TFormaContribuicao::Ambas) {
      Valor(s, "Quantidade", c.qBCProd);
      Valor(s, "ValorAliquota", c.vAliqProd);
    }
    if (forma != TFormaContribuicao::Nenhuma) Valor(s, "Valor", c.valor);
  }
  template <class TCST>
  static TFormaContribuicao FormaDe(TCST cst, TCST c01, TCST c02, TCST c03, TCST c99) {
    if (cst == c01 || cst == c02) return TFormaContribuicao::Percentual;
    if (cst == c03) return TFormaContribuicao::Quantidade;
    if (cst == c99) return TFormaContribuicao::Ambas;
    return TFormaContribuicao::Nenhuma;
  }

  void EscreverPISeCOFINS(int n, const TImposto& imposto) {
    const TPIS& pis = imposto.PIS;
    EscreverContribuicao(Secao("PIS", n), dfe::CSTPisParaCodigo(pis.CST),
                         FormaDe(pis.CST, TCSTPis::pis01, TCSTPis::pis02, TCSTPis::pis03, TCSTPis::pis99),
                         {pis.vBC, pis.pPIS, pis.qBCProd, pis.vAliqProd, pis.vPIS});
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
    EscreverContribuicao(Secao("COFINS", n), dfe::CSTCofinsParaCodigo(cofins.CST),
                         FormaDe(cofins.CST, TCSTCofins::cof01, TCSTCofins::cof02, TCSTCofins::cof03,
                                 TCSTCofins::cof99),
                         {cofins.vBC, cofins.pCOFINS, cofins.qBCProd, cofins.vAliqProd, cofins.vCOFINS});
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

  // ---- Totals, transport, billing ---------------------------------------------------------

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

    s = "retTrib";
    const TretTrib& r = NFe.Total.retTrib;
    Valor(s, "vRetPIS", r.vRetPIS);
    Valor(s, "vRetCOFINS", r.vRetCOFINS);
    Valor(s, "vRetCSLL", r.vRetCSLL);
    Valor(s, "vBCIRRF", r.vBCIRRF);
    Valor(s, "vIRRF", r.vIRRF);
    Valor(s, "vBCRetPrev", r.vBCRetPrev);
    Valor(s, "vRetPrev", r.vRetPrev);
  }

  void EscreverTransporte() {
    const std::string_view s = "Transportador";
    const TTransp& t = NFe.Transp;
    Texto(s, "FretePorConta", ModFreteToText(t.modFrete));
    Texto(s, "CnpjCpf", t.Transporta.CNPJCPF);
    Texto(s, "NomeRazao", t.Transporta.xNome);
    Texto(s, "IE", t.Transporta.IE);
    Texto(s, "Endereco", t.Transporta.xEnder);
    Texto(s, "Cidade", t.Transporta.xMun);
    Texto(s, "UF", t.Transporta.UF);
    Valor(s, "ValorServico", t.retTransp.vServ);
    Valor(s, "ValorBase", t.retTransp.vBCRet);
    Valor(s, "Aliquota", t.retTransp.pICMSRet);
    Valor(s, "Valor", t.retTransp.vICMSRet);
    Texto(s, "CFOP", t.retTransp.CFOP);
    Inteiro(s, "CidadeCod", t.retTransp.cMunFG);
    Texto(s, "Placa", t.veicTransp.placa);
    Texto(s, "UFPlaca", t.veicTransp.UF);
    Texto(s, "RNTC", t.veicTransp.RNTC);
    Texto(s, "vagao", t.vagao);
    Texto(s, "balsa", t.balsa);

    for (int i = 0; i < t.Reboque.Count(); ++i) {
      const TReboqueCollectionItem& r = *t.Reboque[i];
      const std::string rs = Secao("Reboque", i + 1);
      Texto(rs, "placa", r.placa);
      Texto(rs, "UF", r.UF);
      Texto(rs, "RNTC", r.RNTC);
    }
    for (int i = 0; i < t.Vol.Count(); ++i) {
      const TVolCollectionItem& v = *t.Vol[i];
      const std::string vs = Secao("Volume", i + 1);
      Inteiro(vs, "Quantidade", v.qVol);
      Texto(vs, "Especie", v.esp);
      Texto(vs, "Marca", v.marca);
      Texto(vs, "Numeracao", v.nVol);
      Valor(vs, "PesoLiquido", v.pesoL);
      Valor(vs, "PesoBruto", v.pesoB);
      for (int j = 0; j < v.Lacres.Count(); ++j) Texto(Secao("Lacre", i + 1, j + 1), "nLacre", v.Lacres[j]->nLacre);
    }
  }

  void EscreverCobranca() {
    const std::string_view s = "Fatura";
    const TFat& f = NFe.Cobr.Fat;
    Texto(s, "Numero", f.nFat);
    Valor(s, "ValorOriginal", f.vOrig);
    Valor(s, "ValorDesconto", f.vDesc);
    Valor(s, "ValorLiquido", f.vLiq);
    for (int i = 0; i < NFe.Cobr.Dup.Count(); ++i) {
      const TDupCollectionItem& d = *NFe.Cobr.Dup[i];
      const std::string ds = Secao("Duplicata", i + 1);
      Texto(ds, "Numero", d.nDup);
      Data(ds, "DataVencimento", d.dVenc);
      Valor(ds, "Valor", d.vDup);
    }
  }

  // ---- Additional information, export, purchase, sugar cane, protocol ---------------------

  void EscreverAdicionais() {
    const TInfAdic& a = NFe.InfAdic;
    Texto("DadosAdicionais", "Fisco", a.infAdFisco);
    Texto("DadosAdicionais", "Complemento", a.infCpl);
    for (int i = 0; i < a.obsCont.Count(); ++i) {
      const std::string s = Secao("InfAdic", i + 1);
      Texto(s, "Campo", a.obsCont[i]->xCampo);
      Texto(s, "Texto", a.obsCont[i]->xTexto);
    }
    for (int i = 0; i < a.obsFisco.Count(); ++i) {
      const std::string s = Secao("ObsFisco", i + 1);
      Texto(s, "Campo", a.obsFisco[i]->xCampo);
      Texto(s, "Texto", a.obsFisco[i]->xTexto);
    }
    for (int i = 0; i < a.procRef.Count(); ++i) {
      const std::string s = Secao("procRef", i + 1);
      Texto(s, "nProc", a.procRef[i]->nProc);
      Texto(s, "indProc", IndProcToText(a.procRef[i]->indProc));
    }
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

  void EscreverCana() {
    const std::string_view s = "cana";
    const Tcana& c = NFe.cana;
    Texto(s, "safra", c.safra);
    Texto(s, "ref", c.ref);
    Real(s, "qTotMes", c.qTotMes);
    Real(s, "qTotAnt", c.qTotAnt);
    Real(s, "qTotGer", c.qTotGer);
    Valor(s, "vFor", c.vFor);
    Valor(s, "vTotDed", c.vTotDed);
    Valor(s, "vLiqFor", c.vLiqFor);
    for (int i = 0; i < c.fordia.Count(); ++i) {
      const std::string d = Secao("forDia", i + 1);
      Inteiro(d, "dia", c.fordia[i]->dia);
      Valor(d, "qtde", c.fordia[i]->qtde);
    }
    for (int i = 0; i < c.deduc.Count(); ++i) {
      const std::string d = Secao("deduc", i + 1);
      Texto(d, "xDed", c.deduc[i]->xDed);
      Valor(d, "vDed", c.deduc[i]->vDed);
    }
  }

  void EscreverProtocolo() {
    const std::string_view s = "procNFe";
    const TProcNFe& p = NFe.procNFe;
    Texto(s, "tpAmb", dfe::TipoAmbienteParaCodigo(p.tpAmb));
    Texto(s, "verAplic", p.verAplic);
    Texto(s, "chNFe", p.chNFe);
    Data(s, "dhRecbto", p.dhRecbto);
    Texto(s, "nProt", p.nProt);
    Texto(s, "digVal", p.digVal);
    Inteiro(s, "cStat", p.cStat);
    Texto(s, "xMotivo", p.xMotivo);
  }

  const TNFe& NFe;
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
    notas.LoadFromFile(parametro, false);
  } else {
    NotaFiscal& nota = *notas.Add();
    const std::string xml = ConverterEscapesHex(parametro);
    legacy_readers::TNFeR leitor(nota.NFe());
    leitor.Leitor.Arquivo = xml;
    leitor.LerXml();
    // The text becomes the document's XML as it stands: the model is the one just read, not a
    // second reading of the same text.
    nota.SetXMLOriginal(xml);
    notas.GerarNFe();
  }
  return EscreverIniNFe(notas.GetItem(0)->NFe());
}

}  // namespace orvo::monitor
