// monitor/nfse/modo_envio_nfse.h — the send mode `NFSE.CriarEnviar` takes on the multi-provider
// component for each "MetodoEnvio" of the settings, and so the modes a shop can send a
// provider-version's RPS in: the asynchronous batch (MetodoEnvio other than 0) and what the
// synchronous send (MetodoEnvio=0) takes for the provider and the municipality. The handler sends
// with these; the city catalogue lists the modes from them.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "nfse/codes/nfse_conversao.h"
#include "nfse/config/nfse_parametros_provedor.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

// The send mode of a synchronous emission: the provider's row first, then the municipality's
// (its code trimmed); anything else sends a synchronous batch.
inline orvo::nfse::TmodoEnvio ModoEnvioSincronoNFSe(orvo::nfse::TnfseProvedor provedor,
                                                    const std::string& CodMunicipio) {
  using orvo::nfse::TmodoEnvio;
  using orvo::nfse::TnfseProvedor;
  if (provedor == TnfseProvedor::proPadraoNacional || provedor == TnfseProvedor::proFiorilli ||
      provedor == TnfseProvedor::proPronim) {
    return TmodoEnvio::meUnitario;
  }
  const std::string municipio = orvo::rtl::Trim(CodMunicipio);
  for (const char* unitario : {"4118402", "3547304", "3537602", "3546405"}) {
    if (municipio == unitario) return TmodoEnvio::meUnitario;
  }
  return TmodoEnvio::meLoteSincrono;
}

// The mode the send of the given MetodoEnvio goes in, for a provider offering these services in
// this municipality: the asynchronous batch for any MetodoEnvio but 0; for 0 the synchronous
// mode above, where a provider that takes one note per request and no synchronous batch (IPM's
// own layout, the JSON providers) gets the unit send, the batch being refused before anything
// reached the city. None where the provider offers no such send (the handler refuses it). The
// command sends one RPS: a provider whose batch takes more (`NumMinRpsEnviar`, Agili's two) gets
// no asynchronous batch from it.
inline std::optional<orvo::nfse::TmodoEnvio> ModoEnvioCriarEnviarNFSe(
    int MetodoEnvio, orvo::nfse::TnfseProvedor provedor,
    const orvo::nfse::TOrvoNFSeXServicosDispobilizados& servicos, const std::string& CodMunicipio,
    int NumMinRpsEnviar = 1) {
  using orvo::nfse::TmodoEnvio;
  if (MetodoEnvio != 0) {
    if (!servicos.EnviarLoteAssincrono || NumMinRpsEnviar > 1) return std::nullopt;
    return TmodoEnvio::meLoteAssincrono;
  }
  TmodoEnvio modo = ModoEnvioSincronoNFSe(provedor, CodMunicipio);
  if (modo == TmodoEnvio::meLoteSincrono && !servicos.EnviarLoteSincrono && servicos.EnviarUnitario)
    modo = TmodoEnvio::meUnitario;
  if (modo == TmodoEnvio::meLoteSincrono && !servicos.EnviarLoteSincrono) return std::nullopt;
  if (modo == TmodoEnvio::meUnitario && !servicos.EnviarUnitario) return std::nullopt;
  return modo;
}

// Why the send of the given MetodoEnvio cannot go to the provider (named `xProvedor`) in this
// municipality, naming the mode it does send in and the setting that chooses it; empty where the
// send has a mode (ModoEnvioCriarEnviarNFSe). The handler answers it before anything is sent, in
// place of the component's refusal of a service the provider lacks, which names neither.
inline std::string RecusaDoMetodoEnvioNFSe(int MetodoEnvio, orvo::nfse::TnfseProvedor provedor,
                                           const orvo::nfse::TOrvoNFSeXServicosDispobilizados& servicos,
                                           const std::string& CodMunicipio, const std::string& xProvedor,
                                           int NumMinRpsEnviar = 1) {
  if (ModoEnvioCriarEnviarNFSe(MetodoEnvio, provedor, servicos, CodMunicipio, NumMinRpsEnviar)) return "";
  const std::string nome = "O provedor " + xProvedor;
  const bool sincrono = ModoEnvioCriarEnviarNFSe(0, provedor, servicos, CodMunicipio, NumMinRpsEnviar).has_value();
  const bool assincrono = ModoEnvioCriarEnviarNFSe(1, provedor, servicos, CodMunicipio, NumMinRpsEnviar).has_value();
  if (!sincrono && !assincrono)
    return nome + " não tem envio síncrono nem envio assíncrono em lote: o RPS não pode ser enviado a ele";
  // The command sends one RPS: a batch that takes more can never take it.
  if (MetodoEnvio != 0 && servicos.EnviarLoteAssincrono && NumMinRpsEnviar > 1)
    return nome + " só recebe lotes de " + std::to_string(NumMinRpsEnviar) +
           " RPS ou mais, e o comando envia um: use o envio síncrono (MetodoEnvio=0)";
  if (MetodoEnvio != 0) return nome + " não tem envio assíncrono em lote: use o envio síncrono (MetodoEnvio=0)";
  // The synchronous send of a municipality the send-mode table gives the unit send, to a provider
  // with the synchronous batch alone.
  if (servicos.EnviarLoteSincrono)
    return nome + " não tem o envio unitário que o envio síncrono usa no município " + orvo::rtl::Trim(CodMunicipio) +
           ": use o envio assíncrono em lote (MetodoEnvio=1)";
  return nome + " envia só pelo lote assíncrono, sem envio síncrono: use o envio assíncrono em lote (MetodoEnvio=1)";
}

// Every mode a shop sends the provider-version's RPS in through `NFSE.CriarEnviar`, in the
// municipalities given (those of the municipality table that reach it) and in any municipality
// outside the synchronous send's own list (one a shop's table may give it).
inline std::set<orvo::nfse::TmodoEnvio> ModosEnvioCriarEnviarNFSe(
    orvo::nfse::TnfseProvedor provedor, const orvo::nfse::TOrvoNFSeXServicosDispobilizados& servicos,
    const std::vector<std::string>& municipios, int NumMinRpsEnviar = 1) {
  std::set<orvo::nfse::TmodoEnvio> modos;
  std::vector<std::string> onde = municipios;
  onde.emplace_back();
  for (const int metodo : {0, 1})
    for (const std::string& municipio : onde)
      if (const auto modo = ModoEnvioCriarEnviarNFSe(metodo, provedor, servicos, municipio, NumMinRpsEnviar))
        modos.insert(*modo);
  return modos;
}

}  // namespace orvo::monitor
