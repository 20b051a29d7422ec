// dfe/dfe_web_services_base.cpp
#include "dfe/dfe_web_services_base.h"

#include <utility>

#include "dfe/exceptions.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/campos_da_leitura.h"
#include "dfe/xml/dfe_comum_cons_cad.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/qzd_leitor.h"
#include "foundation/util_datetime.h"
#include "foundation/util_bytes.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"
#include "platform/rtl/wait_interrupt.h"

namespace orvo::dfe {

std::string VersaoComPonto(double versao) { return foundation::FloatParaTextoComSeparador(versao, U'.', "0.00"); }

std::string TrocarSemCaixa(const std::string& texto, const std::string& de, const std::string& para) {
  const std::string minusculo = rtl::Utf8LowerCase(texto);
  const std::string alvo = rtl::Utf8LowerCase(de);
  if (minusculo.size() != texto.size()) return texto;
  std::string r;
  size_t inicio = 0;
  for (size_t p; (p = minusculo.find(alvo, inicio)) != std::string::npos; inicio = p + alvo.size())
    r += texto.substr(inicio, p - inicio) + para;
  return r + texto.substr(inicio);
}

bool ContemSemCaixa(const std::string& texto, const std::string& parte) {
  return rtl::Utf8LowerCase(texto).find(rtl::Utf8LowerCase(parte)) != std::string::npos;
}

std::string ConteudoDoRetorno(std::initializer_list<std::string_view> tags, const std::string& xml) {
  return foundation::ConteudoDaPrimeiraTagXml(tags, xml, true, true);
}

std::string DataHoraDoLog(rtl::TDateTime AValor) {
  return AValor == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", AValor);
}

std::string DigitosDaChave(const std::string& chave) { return foundation::FiltrarDigitos(chave); }

void EsperaDoReciboInterrompida(const std::string& recibo) {
  throw EOrvoDFeException("Espera pela confirmação do recibo " + rtl::Trim(recibo) + " interrompida: " +
                          kMonitorSendoEncerrado);
}

bool DigestDaAutorizacaoConfere(int32_t cStat, const std::string& digVal, const std::string& digest,
                                TDigestDoDocumento origem, bool semCaixa) {
  if (digVal.empty()) {
    if (!digest.empty() && (cStat == 100 || cStat == 150))
      throw EOrvoDFeException("Resposta do serviço ilegível: " + MensagemDeCampoInvalido("infProt", "digVal", digVal));
    return true;
  }
  // A sent document without a digest is not the one the service's digest was computed from.
  if (digest.empty()) return origem == TDigestDoDocumento::PodeFaltar;
  return semCaixa ? rtl::Utf8UpperCase(digVal) == rtl::Utf8UpperCase(digest) : digVal == digest;
}

void RespostaSobreOutro(std::string_view outro, const std::string& recebido, const std::string& enviado) {
  throw EOrvoDFeException("Resposta do serviço sobre " + std::string(outro) + ": " + recebido + ", " + enviado);
}

void ExigirMesmaChave(const std::string& recebida, const std::string& enviada) {
  const std::string digitos = DigitosDaChave(recebida);
  if (!digitos.empty() && digitos == DigitosDaChave(enviada)) return;
  RespostaSobreOutro("outro documento", digitos.empty() ? std::string("sem chave") : "chave " + rtl::Trim(recebida),
                     "enviada " + DigitosDaChave(enviada));
}

std::string DescricaoDoEvento(TOrvoTipoEvento tipo, int sequencia, const std::string& chave) {
  std::string codigo;
  try {
    if (tipo != TOrvoTipoEvento::teNaoMapeado) codigo = TipoEventoParaCodigo(tipo) + " ";
  } catch (const std::exception&) {
  }
  const std::string digitos = DigitosDaChave(chave);
  return "evento " + codigo + "nº " + std::to_string(sequencia) + " da " +
         (digitos.empty() ? std::string("chave nenhuma") : "chave " + digitos);
}

bool RespostaDoEvento(const std::string& chaveResposta, TOrvoTipoEvento tipoResposta, int sequenciaResposta,
                      const std::string& chave, TOrvoTipoEvento tipo, int sequencia) {
  const std::string digitos = DigitosDaChave(chaveResposta);
  return !digitos.empty() && digitos == DigitosDaChave(chave) &&
         (tipoResposta == TOrvoTipoEvento::teNaoMapeado || tipoResposta == tipo) &&
         (sequenciaResposta == 0 || sequenciaResposta == sequencia);
}

void ExigirMesmoEvento(const std::string& chaveResposta, TOrvoTipoEvento tipoResposta, int sequenciaResposta,
                       const std::string& chave, TOrvoTipoEvento tipo, int sequencia) {
  if (RespostaDoEvento(chaveResposta, tipoResposta, sequenciaResposta, chave, tipo, sequencia)) return;
  RespostaSobreOutro("outro evento", DescricaoDoEvento(tipoResposta, sequenciaResposta, chaveResposta),
                     "enviado " + DescricaoDoEvento(tipo, sequencia, chave));
}

void ExigirRespostasAosEventos(const std::vector<TEventoEnviado>& enviados,
                               const std::vector<TRespostaAoEvento>& respostas, bool processado) {
  std::string descricao;
  for (const TEventoEnviado& e : enviados)
    descricao += (descricao.empty() ? "enviado " : ", ") + DescricaoDoEvento(e.tipo, e.sequencia, e.chave);
  // The answers go to the events as the caller then reads them: an answer that leaves out its
  // type and sequence stands for one event of its key only, never for all of them.
  const std::vector<int> achados = RespostasDosEventos(enviados, respostas);
  for (const TRespostaAoEvento& r : respostas) {
    if (!r.registrado && DigitosDaChave(r.chave).empty()) continue;
    bool deste = false;
    for (const TEventoEnviado& e : enviados)
      deste = deste || RespostaDoEvento(r.chave, r.tipo, r.sequencia, e.chave, e.tipo, e.sequencia);
    if (!deste) RespostaSobreOutro("outro evento", DescricaoDoEvento(r.tipo, r.sequencia, r.chave), descricao);
  }
  if (!processado) return;
  for (size_t i = 0; i < enviados.size(); ++i)
    if (achados[i] < 0)
      RespostaSobreOutro("outro evento",
                         "sem resposta ao " + DescricaoDoEvento(enviados[i].tipo, enviados[i].sequencia, enviados[i].chave),
                         descricao);
}

std::vector<int> RespostasDosEventos(const std::vector<TEventoEnviado>& enviados,
                                     const std::vector<TRespostaAoEvento>& respostas) {
  std::vector<int> indices(enviados.size(), -1);
  std::vector<bool> tomadas(respostas.size(), false);
  // An answer that names the event's type and sequence goes first to it; one that leaves them
  // out (a refusal may) then to the first event of its key still without an answer.
  for (const bool exata : {true, false}) {
    for (size_t i = 0; i < enviados.size(); ++i) {
      const TEventoEnviado& e = enviados[i];
      for (size_t k = 0; k < respostas.size() && indices[i] < 0; ++k) {
        const TRespostaAoEvento& r = respostas[k];
        if (tomadas[k] || !RespostaDoEvento(r.chave, r.tipo, r.sequencia, e.chave, e.tipo, e.sequencia)) continue;
        if (exata && (r.tipo != e.tipo || r.sequencia != e.sequencia)) continue;
        tomadas[k] = true;
        indices[i] = static_cast<int>(k);
      }
    }
  }
  return indices;
}

namespace {

std::string DescricaoDaFaixa(const TFaixaInutilizada& f) {
  const std::string ano = std::to_string(f.ano % 100);
  return "CNPJ " + DigitosDaChave(f.CNPJ) + ", ano " + (ano.size() < 2 ? "0" : "") + ano + ", modelo " +
         std::to_string(f.modelo) + ", série " + std::to_string(f.serie) + ", números " + std::to_string(f.inicial) +
         " a " + std::to_string(f.final);
}

}  // namespace

void ExigirMesmaFaixa(const TFaixaInutilizada& recebida, const TFaixaInutilizada& enviada, bool completa) {
  const auto difere = [completa](int r, int e) { return (completa || r != 0) && r != e; };
  const std::string cnpj = DigitosDaChave(recebida.CNPJ);
  const bool outra = ((completa || !cnpj.empty()) && cnpj != DigitosDaChave(enviada.CNPJ)) ||
                     difere(recebida.ano % 100, enviada.ano % 100) || difere(recebida.modelo, enviada.modelo) ||
                     difere(recebida.serie, enviada.serie) || difere(recebida.inicial, enviada.inicial) ||
                     difere(recebida.final, enviada.final);
  if (outra) RespostaSobreOutro("outra faixa", DescricaoDaFaixa(recebida), "enviada " + DescricaoDaFaixa(enviada));
}

void ExigirMesmoContribuinte(const TRetConsCad& ret, const std::string& uf, const std::string& ie,
                             const std::string& cnpj, const std::string& cpf) {
  const auto normal = [](const std::string& texto) { return foundation::AlfanumericoMaiusculo(rtl::Trim(texto)); };
  // The kind asked, as the request writes it: the registration first, then the CNPJ, then the CPF.
  const char* tipo = !ie.empty() ? "IE" : !cnpj.empty() ? "CNPJ" : "CPF";
  const std::string TRetConsCad::*campo = !ie.empty() ? &TRetConsCad::IE : !cnpj.empty() ? &TRetConsCad::CNPJ : &TRetConsCad::CPF;
  const std::string enviado = normal(!ie.empty() ? ie : !cnpj.empty() ? cnpj : cpf);
  const bool encontrado = ret.cStat == 111 || ret.cStat == 112;
  const std::string recebido = normal(ret.*campo);
  const std::string uf_recebida = normal(ret.UF);

  std::string nomeado;  // what the reply names, as the failure shows it
  for (const auto& [nome, valor] : {std::pair{"IE", &ret.IE}, std::pair{"CNPJ", &ret.CNPJ}, std::pair{"CPF", &ret.CPF}})
    if (nomeado.empty() && !rtl::Trim(*valor).empty()) nomeado = std::string(nome) + " " + normal(*valor);
  const auto descricao = [](const std::string& documento, const std::string& estado) {
    if (documento.empty()) return std::string("sem contribuinte");
    return estado.empty() ? documento : documento + " de " + estado;
  };
  const std::string pedido = std::string(tipo) + " " + enviado;

  const bool outro_documento = (encontrado || !nomeado.empty()) && recebido != enviado;
  // (no state asked: the configured one, which the request leaves to the service)
  const bool outro_estado =
      !normal(uf).empty() && (encontrado || !uf_recebida.empty()) && uf_recebida != normal(uf);
  if (outro_documento || outro_estado)
    RespostaSobreOutro("outro contribuinte", descricao(nomeado, uf_recebida), "enviado " + descricao(pedido, normal(uf)));
  if (!encontrado) return;
  const std::string TInfCadCollectionItem::*do_cadastro =
      !ie.empty() ? &TInfCadCollectionItem::IE : !cnpj.empty() ? &TInfCadCollectionItem::CNPJ : &TInfCadCollectionItem::CPF;
  for (int i = 0; i < ret.InfCad().Count(); ++i) {
    const TInfCadCollectionItem& cadastro = *ret.InfCad().Items(i);
    const std::string documento = normal(cadastro.*do_cadastro);
    if (!documento.empty() && documento != enviado)
      RespostaSobreOutro("outro contribuinte", descricao(std::string(tipo) + " " + documento, normal(cadastro.UF)),
                         "enviado " + descricao(pedido, normal(uf)));
  }
}

void TChavesDaResposta::Conferir(const std::string& chave) {
  ExigirMesmaChaveSeHouver(chave, FEnviada);
  if (FNomeada.empty()) FNomeada = rtl::Trim(chave);
}

void ExigirMesmoNSU(const std::string& recebido, const std::string& pedido) {
  const auto numero = [](const std::string& texto) {
    const std::string digitos = rtl::Trim(texto);
    const size_t primeiro = digitos.find_first_not_of('0');
    return primeiro == std::string::npos ? std::string(digitos.empty() ? "" : "0") : digitos.substr(primeiro);
  };
  if (!numero(recebido).empty() && numero(recebido) == numero(pedido)) return;
  RespostaSobreOutro("outro NSU", "NSU " + rtl::Trim(recebido), "enviado " + rtl::Trim(pedido));
}

void ExigirMesmaChaveSeHouver(const std::string& recebida, const std::string& enviada) {
  if (!rtl::Trim(recebida).empty()) ExigirMesmaChave(recebida, enviada);
}

void LerRetornoRecibo(TRetConsReciDFe& ret, const std::string& AResposta) {
  ret.Leitor.Arquivo = foundation::Utf8ParaTexto(foundation::TraduzirEntidadesXml(AResposta, true, true));
  resposta::ExigirLeitura(ret.LerXML());
}

std::string MensagemConsultaCadastro(const std::string& AUF, const std::string& AIE, const std::string& ACNPJ,
                                     const std::string& ACPF, const std::string& AVersao, bool ACorpo) {
  TConsCad cons;
  cons.UF = AUF;
  cons.IE = AIE;
  cons.CNPJ = ACNPJ;
  cons.CPF = ACPF;
  cons.Versao = AVersao;
  const std::string xml = cons.GerarXML();
  return ACorpo ? "<nfeDadosMsg>" + xml + "</nfeDadosMsg>" : xml;
}

std::string UFSoapDaSigla(const std::string& AUF) {
  return "<cUF>" + std::to_string(foundation::SiglaUFParaCodigo(AUF)) + "</cUF>";
}

std::string VersaoDoEnvio(const std::string& AXML) {
  TLeitor leitor;
  leitor.Arquivo = AXML;
  leitor.Grupo = AXML;
  return rtl::VarToStr(leitor.rAtributo("versao"));
}

std::string CorpoSoapDaResposta(const std::string& AResposta) {
  return foundation::ConteudoDaTagXml(AResposta, "soap:Body");
}

}  // namespace orvo::dfe
