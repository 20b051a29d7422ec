#include "monitor/nfe/respostas_nfe.h"

#include "dfe/qzd_conversao.h"
#include "monitor/core/resposta_secoes.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using TResposta = TRespostaSecoes;

std::string DataHora(orvo::rtl::TDateTime valor) { return DataHoraDaResposta(valor); }

// Money as the answers write it: held to four decimals, as the amount type of the replies is.
std::string Valor(double valor) {
  return orvo::rtl::FloatToStr(orvo::rtl::Currency(valor).ToDouble(), orvo::rtl::BrazilianFormatSettings());
}

// The file's name relative to the folder when the file is under it (the folder compared
// without regard to case); other names unchanged.
std::string RelativoAPasta(const std::string& arquivo, const std::string& pasta) {
  if (pasta.empty() || arquivo.size() < pasta.size()) return arquivo;
  if (!orvo::rtl::SameText(std::string_view(arquivo).substr(0, pasta.size()), pasta)) return arquivo;
  return arquivo.substr(pasta.size());
}

void SecaoDistribuicao(TResposta& r, int posicao, const orvo::dfe::TdocZipCollectionItem& item,
                       const std::string* NomeArq) {
  const orvo::dfe::TresDFe& res = item.resDFe;
  r.Linha("[NFE" + NumeroSecao(posicao) + "]")
      .Campo("NSU", item.NSU)
      .Campo("tpNF", orvo::dfe::TipoNFeParaCodigo(res.tpNF))
      .Campo("chNFe", res.chDFe)
      .Campo("valNFe", Valor(res.vNF))
      .Campo("CNPJCPF", res.CNPJCPF)
      .Campo("IE", res.IE)
      .Campo("xNome", res.xNome)
      .Campo("dhEmi", DataHora(res.dhEmi));
  if (NomeArq != nullptr) r.Campo("Arquivo", *NomeArq);
  r.Campo("cSitNFe", orvo::dfe::SituacaoDFeParaCodigo(res.cSitDFe));
}

}  // namespace

std::string RespostaStatusServico(const std::string& Msg, const orvo::dfe::TRetConsStatServ& ret) {
  return RespostaStatusServico(Msg, ret, ret.tMed);
}

namespace {

// The lines the query answer and the duplicate send answer share.
TResposta& LinhasConsulta(TResposta& r, const TClienteConsulta& cliente, const orvo::nfe::TRetConsSitNFe& ret) {
  return CamposSituacao(r, ret)
      .Campo("CUF", ret.cUF)
      .Campo("ChNFe", cliente.NFeChave)
      .Campo("DhRecbto", DataHora(ret.dhRecbto))
      .Campo("NProt", cliente.Protocolo)
      .Campo("DigVal", ret.protNFe.digVal);
}

TResposta LinhasEnvio(const TClienteEnvio& cliente, const orvo::dfe::TretEnvDFe& ret) {
  TResposta r(cliente.Msg);
  CamposSituacao(r.Secao("ENVIO"), ret)
      .Campo("CUF", ret.cUF)
      .Campo("NRec", orvo::rtl::Trim(cliente.Recibo))
      .Campo("DhRecbto", DataHora(ret.infRec.dhRecbto))
      .Campo("TMed", ret.infRec.tMed);
  return r;
}

}  // namespace

std::string RespostaConsulta(const TClienteConsulta& cliente, const orvo::nfe::TRetConsSitNFe& ret) {
  TResposta r(cliente.Msg);
  r.Secao("CONSULTA");
  return LinhasConsulta(r, cliente, ret).Fim();
}

std::string SecoesEventosDaConsulta(const orvo::nfe::TRetEventoNFeCollection& eventos) {
  TResposta r;
  int numero = 0;
  for (int i = 0; i < eventos.Count(); ++i) {
    const orvo::nfe::TRetEventoNFe& processado = eventos.Items(i)->RetEventoNFe;
    for (int j = 0; j < processado.retEvento.Count(); ++j) {
      const orvo::nfe::TRetInfEvento& ev = processado.retEvento.Items(j)->RetInfEvento;
      CamposEventoRegistrado(r.Secao("EVENTO" + NumeroSecao(++numero)), ev, "chNFe", ev.chNFe).Campo("nProt", ev.nProt);
    }
  }
  return r.Fim();
}

std::string RespostaEnvio(const TClienteEnvio& cliente, const orvo::dfe::TretEnvDFe& ret) {
  return LinhasEnvio(cliente, ret).Fim();
}

std::string RespostaEnvioCompleta(const TClienteEnvio& cliente, const orvo::dfe::TretEnvDFe& ret,
                                  const std::string& chave_primeira_nfe) {
  return LinhasEnvio(cliente, ret).Campo("ChNFe", chave_primeira_nfe).Campo("Msg", cliente.Msg).Fim();
}

std::string RespostaEnvioDuplicada(const TClienteConsulta& cliente, const orvo::nfe::TRetConsSitNFe& ret) {
  TResposta r(cliente.Msg);
  r.Secao("ENVIO");
  return LinhasConsulta(r, cliente, ret).CampoFinal("Msg", cliente.Msg).Fim();
}

std::string RespostaRetornoLote(const std::string& Msg, orvo::dfe::TRetConsReciDFe& ret) {
  TResposta r;
  return CamposRetornoRecibo(r.Linha("[RETORNO]"), ret, ret.tpAmb, ret.nRec).Campo("Msg", Msg).Fim();
}

std::string RespostaRetornoRecibo(const TClienteRecibo& cliente, orvo::dfe::TRetConsReciDFe& ret) {
  // A batch still in processing has no protocol yet: its status still reaches the caller.
  const orvo::dfe::TProtDFeCollectionItem vazio;
  const orvo::dfe::TProtDFeCollectionItem& prot = ret.ProtDFe().Count() > 0 ? *ret.ProtDFe().Items(0) : vazio;
  TResposta r(cliente.Msg);
  return CamposRetornoRecibo(r.Secao("RETORNO"), ret, ret.tpAmb, cliente.Recibo)
      .Campo("ChNFe", prot.chDFe)
      .Campo("NProt", prot.nProt)
      .Campo("MotivoNFe", prot.xMotivo)
      .Fim();
}

std::string SecaoNFeProtocolo(int numero, const orvo::dfe::TProtDFeCollectionItem& prot, int cUF) {
  TResposta r;
  return CamposSituacao(r.Linha("[NFE" + std::to_string(numero) + "]"), prot)
      .Campo("CUF", cUF)
      .Campo("ChNFe", prot.chDFe)
      .Campo("DhRecbto", DataHora(prot.dhRecbto))
      .Campo("NProt", prot.nProt)
      .Campo("DigVal", prot.digVal)
      .Fim();
}

std::string SecaoNFeProcessada(const orvo::nfe::TNFe& nfe) {
  const orvo::nfe::TProcNFe& proc = nfe.procNFe;
  TResposta r;
  return CamposSituacao(r.Linha("[NFE" + std::to_string(nfe.Ide.nNF) + "]"), proc)
      .Campo("ChNFe", proc.chNFe)
      .Campo("DhRecbto", DataHora(orvo::nfe::AutorizacaoNoFusoDaEmissao(nfe)))
      .Campo("NProt", proc.nProt)
      .Campo("DigVal", proc.digVal)
      .Fim();
}

std::string RespostaDistribuicao(const std::string& comando, orvo::dfe::TRetDistDFeInt& ret) {
  TResposta r(comando);
  r.Secao("NSUS").Campo("Ultimo", ret.ultNSU).Campo("Maximo", ret.maxNSU);
  for (int i = 0; i < ret.docZip().Count(); ++i) {
    const orvo::dfe::TdocZipCollectionItem& item = *ret.docZip().Items(i);
    // An item without a summary key (an event, a full document) gets no section; the
    // positions that follow still count it.
    if (orvo::rtl::TrimView(item.resDFe.chDFe).empty()) continue;
    SecaoDistribuicao(r, i + 1, item, nullptr);
  }
  return r.Fim();
}

std::string RespostaDownload(const std::string& comando, const std::string& NomeArq, orvo::dfe::TRetDistDFeInt& ret) {
  TResposta r(comando);
  r.Quebra();
  for (int i = 0; i < ret.docZip().Count(); ++i) SecaoDistribuicao(r, i + 1, *ret.docZip().Items(i), &NomeArq);
  return r.Fim();
}

std::string RespostaInutilizacao(const TClienteInutilizacao& cliente, const orvo::nfe::TRetInutNFe& ret) {
  TResposta r(cliente.Msg);
  return CamposSituacao(r.Secao("INUTILIZACAO"), ret)
      .Campo("CUF", ret.cUF)
      .Campo("DhRecbto", DataHora(ret.dhRecbto))
      .Campo("NProt", cliente.Protocolo)
      .Fim();
}

std::string RespostaCancelamento(const orvo::nfe::TRetEventoNFe& ret) {
  TResposta r(ret.xMotivo);
  r.Secao("CANCELAMENTO");
  // A batch the service refused as a whole holds no result: its reason is the answer.
  if (ret.retEvento.Count() == 0) return r.Fim();
  const orvo::nfe::TRetInfEvento& ev = ret.retEvento.Items(0)->RetInfEvento;
  return CamposRetornoEvento(r, ev, "ChNFe", ev.chNFe).Fim();
}

std::string RespostaLoteEvento(const orvo::nfe::TRetEventoNFe& ret) {
  TResposta r;
  CamposLoteEvento(r.Quebra(), ret.idLote, ret);
  for (int i = 0; i < ret.retEvento.Count(); ++i) {
    const orvo::nfe::TRetInfEvento& ev = ret.retEvento.Items(i)->RetInfEvento;
    r.Secao("EVENTO" + NumeroSecao(i + 1))
        .Campo("cStat", ev.cStat)
        .Campo("xMotivo", ev.xMotivo)
        .Campo("chNFe", ev.chNFe)
        .Campo("xEvento", ev.xEvento)
        .Campo("nSeqEvento", ev.nSeqEvento)
        .Campo("Arquivo", RelativoAPasta(ev.NomeArquivo, PastaDoPrograma()));
  }
  return r.Fim();
}

std::string RespostaManifestacao(const orvo::nfe::TRetEventoNFe& ret) {
  if (ret.retEvento.Count() == 0) return "";
  const orvo::nfe::TRetInfEvento& ev = ret.retEvento.Items(0)->RetInfEvento;
  TResposta r;
  return CamposEventoRegistrado(r.Campo("Id", ev.Id), ev, "chNFe", ev.chNFe)
      .CampoFinal("nProt", ev.nProt)
      .Fim();
}

std::string RespostaConsultaCadastro(const std::string& Msg, const orvo::dfe::TRetConsCad& ret) {
  return TResposta(Msg)
      .Quebra()
      .Campo("verAplic", ret.verAplic)
      .Campo("cStat", ret.cStat)
      .Campo("xMotivo", ret.xMotivo)
      .Campo("UF", ret.UF)
      .Campo("IE", ret.IE)
      .Campo("CNPJ", ret.CNPJ)
      .Campo("CPF", ret.CPF)
      .Campo("DhCons", DataHora(ret.dhCons))
      .Campo("cUF", ret.cUF)
      .Fim();
}

}  // namespace orvo::monitor
